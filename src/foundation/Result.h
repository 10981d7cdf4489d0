#pragma once

#include <QString>
#include <optional>
#include <utility>

// A value, or the text of the error that prevented it. Lets an API report
// failure as a value instead of an exception.
template<class T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    { }
    static Result failure(const QString &error)
    {
        Result result;
        result.m_error = error;
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const & { return *m_value; }
    const T *operator->() const { return &*m_value; }

private:
    Result() = default;

    std::optional<T> m_value;
    QString m_error;
};

// Success without a value, or an error text.
template<> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    static Result failure(const QString &error)
    {
        Result result;
        result.m_failed = true;
        result.m_error = error;
        return result;
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};
