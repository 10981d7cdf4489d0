/*
 * Parses the reply in a single pass with a stream reader. It keeps a stack of open element names
 * and gathers each element's text; at each end element it hands the name and text to endElement.
 * m_filling points at the point, in the result being read, that lat and lng fill, and it is set
 * when a point element opens inside a result.
 */
#include "AddressLocationParser.h"

#include <QXmlStreamReader>

AddressLocationParser::AddressLocationParser(const QByteArray &reply)
{
    QXmlStreamReader xml(reply);
    // The text of the innermost open element, gathered whole however the reader cuts it.
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            // Points and corners belong to the result they stand in, and to nothing outside one.
            const bool inResult = m_elementsStack.contains(QLatin1String("result"));
            if (name == QLatin1String("result")) {
                // Appending can move the stored results, so m_filling is reset here and never
                // points into the old storage.
                m_resultsArray.append(AddressLocation());
                m_filling = nullptr;
            } else if (inResult && name == QLatin1String("location")) {
                m_filling = &m_resultsArray.last().coordinate;
            } else if (inResult && name == QLatin1String("southwest")) {
                m_filling = &m_resultsArray.last().southWestCorner;
            } else if (inResult && name == QLatin1String("northeast")) {
                m_filling = &m_resultsArray.last().northEastCorner;
            }
            m_elementsStack.append(name);
            // Text is cleared at each start, so a parent only ever gathers text that follows its
            // last child.
            text.clear();
            break;
        }
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            endElement(xml.name().toString(), text);
            text.clear();
            break;
        default:
            break;
        }
    }
    // A reply broken off inside a result gives the places before it.
    if (xml.hasError() && m_elementsStack.contains(QLatin1String("result")))
        m_resultsArray.removeLast();
}

void AddressLocationParser::endElement(const QString &name, const QString &text)
{
    // The ending element is still on top of the stack, so the parent is one below it; at depth 1,
    // value() gives an empty string.
    const QString parent = m_elementsStack.value(m_elementsStack.size() - 2);
    const bool inPoint = parent == QLatin1String("location") || parent == QLatin1String("southwest")
        || parent == QLatin1String("northeast");
    // Text that does not parse as a number gives 0.
    if (m_filling && inPoint && name == QLatin1String("lat"))
        m_filling->latitude = text.trimmed().toDouble();
    else if (m_filling && inPoint && name == QLatin1String("lng"))
        m_filling->longitude = text.trimmed().toDouble();
    else if (name == QLatin1String("formatted_address") && parent == QLatin1String("result"))
        m_resultsArray.last().address = text.trimmed();
    else if (name == QLatin1String("status") && m_elementsStack.size() == 2)
        m_status = text.trimmed();
    else if (name == QLatin1String("location") || name == QLatin1String("southwest")
        || name == QLatin1String("northeast"))
        m_filling = nullptr;
    // Pops the ending element, which keeps the stack matched to the open elements.
    if (!m_elementsStack.isEmpty())
        m_elementsStack.removeLast();
}
