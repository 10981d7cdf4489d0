#pragma once

#include "web/AddressLocation.h"

#include <QByteArray>
#include <QList>

// Reads a geocoding service's XML reply: the places of its "result"
// elements in document order, each with its "formatted_address", its point
// ("location") and its corners ("southwest", "northeast"; those of "bounds",
// coming after the viewport's, win), and the reply's "status". A reply that
// breaks off gives the places read up to there.
class AddressLocationParser
{
public:
    static inline const QString StatusOk = QStringLiteral("OK");
    static inline const QString StatusNoResults = QStringLiteral("ZERO_RESULTS");

    explicit AddressLocationParser(const QByteArray &reply);

    const QList<AddressLocation> &locations() const { return m_resultsArray; }
    // The reply's status ("OK", "ZERO_RESULTS", "REQUEST_DENIED", ...); empty when it gives none.
    const QString &status() const { return m_status; }

private:
    void endElement(const QString &name, const QString &text);

    QStringList m_elementsStack;
    QList<AddressLocation> m_resultsArray;
    GeoPoint *m_filling = nullptr;
    QString m_status;
};
