#pragma once

#include <QString>
#include <functional>

// The filter of the search field: either the no-filter predicate "1==1",
// which lets everything through, or a search text that must be contained in
// the name, in the plain text of the expansion, or in either or both of them.
// The comparison ignores case and diacritics. "Absent" (no predicate set yet)
// is an empty std::optional<SearchPredicate> and accepts nothing.
class SearchPredicate
{
public:
    // Which texts of an object the search text is looked for in.
    enum class Fields {
        NameOrExpansion,
        Name,
        Expansion,
        NameAndExpansion,
    };
    enum class Field { Name, Expansion };
    using FieldValue = std::function<QString(Field)>;

    // The predicate that lets everything through.
    static SearchPredicate noFilter();
    // An empty search text gives the no-filter predicate.
    static SearchPredicate contains(const QString &searchText, Fields fields);

    bool isNoFilter() const { return m_noFilter; }

    // Whether the object whose texts `value` gives is accepted. Only the fields
    // the predicate looks at are asked for.
    bool evaluate(const FieldValue &value) const;

    // The same filter: both no-filter, or the same text (as typed) in the same fields.
    bool operator==(const SearchPredicate &other) const;

private:
    SearchPredicate() = default;
    // The text with case and diacritics folded away, as the comparison sees it.
    static QString folded(const QString &text);
    bool fieldContains(const FieldValue &value, Field field) const;

    bool m_noFilter = true;
    QString m_searchText;
    QString m_foldedSearchText;
    Fields m_fields = Fields::NameOrExpansion;
};
