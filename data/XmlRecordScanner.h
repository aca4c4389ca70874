#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

// Reads a file in the backup format in one pass, a block at a time, without holding the file or a
// document tree of it. The Record elements of the Data elements under the root element are cut out as
// they come and handed on one by one; what is left (the frame: root, Data elements, anything else) is
// small, and is parsed at the end. Each Record is parsed alone, with the options the whole file would be
// parsed with, so it reads as it would in the whole document.
//
// It understands the plain form only: UTF-8 (no other encoding declared), no document type, no Null
// characters, Records that hold nothing but blanks. A file it does not understand makes run() give
// Unusual; such a file, or one whose parts do not parse, is for a reader of the whole document to judge
// (and to describe what is wrong with it).
class XmlRecordScanner {
public:
    // Where a Record is in the file: the offset of its "<" and its length.
    struct Span {
        qint64 at = 0;
        qint32 size = 0;
    };
    // A Record of the Data element under the root whose Table attribute is table; first tells whether
    // that Data element is the first of its table (the one a reader takes). False stops the scan (Unusual).
    using OnRecord =
        std::function<bool(const QString& table, bool first, const Span& span, pugi::xml_node record)>;

    enum class Result { Read, Unusual, CannotRead };
    // Scans a file open for reading, from its start; Read when it was read through and every part parsed.
    // CannotRead comes with errorString().
    Result run(QIODevice& file, const OnRecord& onRecord);
    // Scans again a part of a file that run() read: from the "<" of a Record of the first Data element of
    // table to the end of a later Record of that element (at most to), handing on the Records in between
    // as run() did, with first set. It reads no more of the file than that part.
    Result region(QIODevice& file, qint64 from, qint64 to, const QString& table, const OnRecord& onRecord);
    // After Read: the frame's document (its Data elements are empty of Records) and the Table of each
    // Data element under the root, in order.
    const pugi::xml_document& frame() const { return m_frame; }
    const QStringList& dataTables() const { return m_dataTables; }
    // Whether every Data start tag under the root is written plainly: no character reference, entity or
    // line break, so its Table attribute reads the same whether or not references are expanded.
    bool plainDataTags() const { return m_plainDataTags; }
    QString errorString() const { return m_error; }

private:
    bool scan(const OnRecord& onRecord);
    // The part of scan() after the prologue: text, mark-up and elements up to the end.
    bool scanBody(const OnRecord& onRecord);
    // Makes at least n bytes from m_pos available; false at the end of the file.
    bool need(qsizetype n);
    // The offset (from m_pos) where text ends, reading on as needed; -1 when the file ends first.
    qsizetype find(const char* text);
    bool startTag(const OnRecord& onRecord);
    bool record(qsizetype tagEnd, bool empty, const OnRecord& onRecord);
    void keep(qsizetype n); // moves n bytes from m_pos into the frame

    QIODevice* m_file = nullptr;
    QByteArray m_buffer;
    qint64 m_bufferAt = 0; // file offset of m_buffer[0]
    qint64 m_end = -1;     // the offset reading stops at; -1: the end of the file
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_readError = false;
    bool m_hasNull = false;
    QString m_error;

    int m_depth = 0;
    int m_roots = 0;
    bool m_inData = false; // inside a Data element under the root
    bool m_firstData = false;
    bool m_plainDataTags = true;
    QString m_table;
    QStringList m_dataTables;
    QSet<QString> m_seenTables; // the tables of m_dataTables
    QByteArray m_frameText;
    pugi::xml_document m_frame;
    pugi::xml_document m_scratch;
};
