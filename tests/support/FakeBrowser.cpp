/*
 * Sends plain HTTP GETs in place of a browser. open follows only redirects that keep or raise
 * security and returns the final status. redirectOf stops at the first response and returns its
 * Location header. Both run the event loop for up to 20 seconds.
 */
#include "FakeBrowser.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

int FakeBrowser::open(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    // On timeout the request is aborted, so the status attribute holds nothing and converts to 0.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 20'000))
        reply->abort();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

QUrl FakeBrowser::redirectOf(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 20'000))
        reply->abort();
    // A response without a Location header gives an empty URL.
    const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
    delete reply;
    return location;
}
