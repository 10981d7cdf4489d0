#pragma once

#include "web/AddressLocation.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// One address lookup at a geocoding service: a POST without a body to its
// XML endpoint, the places of the reply handed over once it is complete.
// Where no answer comes, or the service refuses, failed() says why. The
// service's address is the user default "GeocodingServiceURL".
class AddressLocationRequest : public QObject
{
    Q_OBJECT

public:
    static inline const QString ServiceUrlKey = QStringLiteral("GeocodingServiceURL");
    static inline const QString DefaultServiceUrl = QStringLiteral("https://maps.googleapis.com");
    static inline const QString ApiPath = QStringLiteral("/maps/api/geocode/xml");
    static constexpr int TimeoutMs = 30'000;

    explicit AddressLocationRequest(QObject *parent = nullptr);
    ~AddressLocationRequest() override;

    // The address's query: its UTF-8 bytes percent-encoded but for letters, digits and "-._~".
    static QUrl endpoint(const QUrl &base, const QString &address);
    static QUrl serviceUrl();

    // Starts the lookup; one of the signals follows once, from the event loop.
    void performRequestForAddress(const QString &address);
    // Ends the lookup without a word.
    void abort();

    // A free value for the caller.
    QVariant context;

signals:
    void didReceiveResponse(const QList<AddressLocation> &places);
    void failed(const QString &reason);

private:
    void replyFinished(QNetworkReply *reply);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_running;
};
