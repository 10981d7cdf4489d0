#pragma once

#include <QString>
#include <optional>
#include <utility>

// What went wrong, so a caller can react without parsing the error text:
// ask the user to sign in again, try again later, or report it.
enum class ErrorKind {
    General,
    Network, // no connection, or it broke off
    Authorisation, // the service refused our credentials
    Server, // the service answered with an error of its own
    LocalIO, // reading or writing a local file failed
    Retryable, // the service asked us to try again later
};

// The kind and text of a failure; shared by every Result.
class ResultError
{
public:
    const QString &error() const { return m_error; }
    ErrorKind errorKind() const { return m_kind; }

protected:
    void fail(ErrorKind kind, const QString &error)
    {
        m_kind = kind;
        m_error = error;
    }

private:
    ErrorKind m_kind = ErrorKind::General;
    QString m_error;
};

// A value, or the error that prevented it. Lets an API report failure as a
// value instead of an exception.
template<class T> class [[nodiscard]] Result : public ResultError
{
public:
    Result(T value)
        : m_value(std::move(value))
    { }
    static Result failure(const QString &error) { return failure(ErrorKind::General, error); }
    static Result failure(ErrorKind kind, const QString &error)
    {
        Result result;
        result.fail(kind, error);
        return result;
    }
    // Passes on the failure of another step with its kind.
    static Result failure(const ResultError &cause) { return failure(cause.errorKind(), cause.error()); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const & { return *m_value; }
    const T *operator->() const { return &*m_value; }

private:
    Result() = default;

    std::optional<T> m_value;
};

// Success without a value, or an error.
template<> class [[nodiscard]] Result<void> : public ResultError
{
public:
    Result() = default;
    static Result failure(const QString &error) { return failure(ErrorKind::General, error); }
    static Result failure(ErrorKind kind, const QString &error)
    {
        Result result;
        result.m_failed = true;
        result.fail(kind, error);
        return result;
    }
    // Passes on the failure of another step with its kind.
    static Result failure(const ResultError &cause) { return failure(cause.errorKind(), cause.error()); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

private:
    bool m_failed = false;
};
