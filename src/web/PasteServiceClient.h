#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;

// Sends a text to the paste service's posting API as a form POST and hands
// back what the service answered. One paste at a time: a new paste drops the
// answer of the one before.
class PasteServiceClient : public QObject
{
    Q_OBJECT

public:
    static inline const QString ApiPath = QStringLiteral("/api/api_post.php");
    static inline const QString FormFormat
        = QStringLiteral("api_dev_key=%1&api_paste_name=%2&api_option=%3&api_paste_code=%4");
    static inline const QString PasteOption = QStringLiteral("paste");
    static constexpr int TimeoutMs = 30'000;

    // What became of a paste.
    struct Reply
    {
        // The service answered with a status from 200 to 299.
        bool ok = false;
        // The HTTP status; 0 when no answer came (no connection, timeout, ...).
        int status = 0;
        // The service's answer as UTF-8 text, whatever its status.
        QString text;
        // Why no answer came; empty when one did.
        QString error;
    };

    explicit PasteServiceClient(QObject *parent = nullptr);
    ~PasteServiceClient() override;

    // The service's address, e.g. https://pastebin.com; the API path is appended.
    void setBaseUrl(const QUrl &base) { m_baseUrl = base; }
    void setDevKey(const QString &key) { m_devKey = key; }

    // Posts the text under the name; finished() follows once, from the event loop.
    void post(const QString &name, const QString &code);

    // The request body: each value's UTF-8 bytes form-encoded ("&", "=", "+" escaped, space as "+").
    static QByteArray formBody(
        const QString &devKey, const QString &name, const QString &option, const QString &code);
    static QByteArray formEncoded(const QString &value);
    QUrl endpoint() const;

signals:
    void finished(const PasteServiceClient::Reply &reply);

private:
    void replyFinished(QNetworkReply *reply);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_running;
    QUrl m_baseUrl;
    QString m_devKey;
};
