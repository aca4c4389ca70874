#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for tests of the program's downloads: it answers each GET from canned
// replies by path (404 for any other path) and records the paths it was asked for. It runs on the test's
// own event loop.
class LocalHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool silent = false; // never answers: the request hangs until the client gives up
    };

    LocalHttpServer();
    // "http://127.0.0.1:<port>"
    QString base() const;
    void setReply(const QString& path, const Reply& reply) { m_replies.insert(path, reply); }

    QStringList requested; // the paths of the requests, in order, as sent (percent-encoded)

private:
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
};
