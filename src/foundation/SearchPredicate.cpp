/*
 * Builds and applies the search field's filter. contains folds the search text once, and evaluate
 * folds each field it asks for and looks for the folded search text in it.
 */
#include "SearchPredicate.h"

SearchPredicate SearchPredicate::noFilter()
{
    return SearchPredicate();
}

SearchPredicate SearchPredicate::contains(const QString &searchText, Fields fields)
{
    SearchPredicate predicate;
    // No other member is set, so an empty search equals noFilter(), also for operator==.
    if (searchText.isEmpty())
        return predicate;
    predicate.m_noFilter = false;
    predicate.m_searchText = searchText;
    predicate.m_foldedSearchText = folded(searchText);
    predicate.m_fields = fields;
    return predicate;
}

bool SearchPredicate::evaluate(const FieldValue &value) const
{
    if (m_noFilter)
        return true;
    switch (m_fields) {
    case Fields::NameOrExpansion:
        // || and && stop early, so the expansion is only asked for when the name alone does not
        // decide.
        return fieldContains(value, Field::Name) || fieldContains(value, Field::Expansion);
    case Fields::Name:
        return fieldContains(value, Field::Name);
    case Fields::Expansion:
        return fieldContains(value, Field::Expansion);
    case Fields::NameAndExpansion:
        return fieldContains(value, Field::Name) && fieldContains(value, Field::Expansion);
    }
    return false;
}

bool SearchPredicate::operator==(const SearchPredicate &other) const
{
    if (m_noFilter || other.m_noFilter)
        return m_noFilter == other.m_noFilter;
    return m_searchText == other.m_searchText && m_fields == other.m_fields;
}

bool SearchPredicate::fieldContains(const FieldValue &value, Field field) const
{
    return folded(value(field)).contains(m_foldedSearchText);
}

QString SearchPredicate::folded(const QString &text)
{
    // Decomposing splits "é" into "e" and a combining accent; dropping the
    // accents and folding case leaves what a case- and diacritic-blind
    // comparison compares.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        // Only non-spacing and enclosing marks are dropped. For "Élan", NFD gives "E", U+0301 and
        // "lan"; the accent goes and case folding leaves "elan".
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            result.append(c);
    }
    return result.toCaseFolded();
}
