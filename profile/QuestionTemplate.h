#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A question template file (.zqn): the questions of a preference questionnaire with their answers.
// The file is one value a line: the number of questions N; for each question its text, its type ("M":
// answered by choosing one of its answers), the number of answers K and the K answers; "END-" last.
// Readers stop after question N, so a file without "END-" reads the same.
class QuestionTemplate {
public:
    struct Question {
        QString text;
        QString type;
        QStringList answers;
    };

    enum class Status { Read, Missing, NotTemplate };
    struct Loaded {
        Status status;
        QList<Question> questions; // only when read
    };

    // Reads a whole file (UTF-8, or Windows-1252 when it is not valid UTF-8; LF or CR LF). A first line or
    // answer count that is not a whole number >= 0, or a file that ends before its counts are met, is
    // not a template: nothing of it is given back.
    static Loaded read(const QString& path);
    static Loaded parse(const QString& text);
    // The file's bytes: UTF-8 with CR LF, every question of type "M", "END-" last. A line break inside a
    // text would split the value over two lines and shift every line after it, so it becomes a space.
    static QByteArray bytes(const QList<Question>& questions);
    // Writes the file as a whole, replacing it only once it is complete; false with *reason on failure.
    static bool write(const QString& path, const QList<Question>& questions, QString* reason = nullptr);
    // The text with each line break (CR LF, CR or LF) turned into one space.
    static QString oneLine(const QString& text);

    // The message of a file that is not a template.
    static QString notTemplateText(const QString& path);
};
