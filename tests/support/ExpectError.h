#pragma once
// Checks that an action raises an error of one type with a given message. A failure is
// reported at the caller's line, and the error is handed back for checks of its own fields.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace velm::test {

namespace detail {

inline std::string typeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : type.name();
}

// The error the action raised, if it is an E; otherwise a failure saying what happened.
template <class E, class F>
std::optional<E> catchError(F&& action, std::string_view expected, std::source_location where) {
    try {
        try {
            std::forward<F>(action)();
        } catch (const E& error) {
            return error;
        }
    } catch (const std::exception& other) {
        ADD_FAILURE_AT(where.file_name(), where.line())
            << "expected " << typeName(typeid(E)) << " with " << expected << ", got "
            << typeName(typeid(other)) << ": " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE_AT(where.file_name(), where.line())
        << "no error, expected " << typeName(typeid(E)) << " with " << expected;
    return std::nullopt;
}

} // namespace detail

// The action raises an E whose message is exactly `message`.
template <class E, class F>
std::optional<E> expectError(F&& action, std::string_view message,
                             std::source_location where = std::source_location::current()) {
    const std::string expected = "the message \"" + std::string(message) + "\"";
    auto error = detail::catchError<E>(std::forward<F>(action), expected, where);
    if (error && std::string_view(error->what()) != message) {
        ADD_FAILURE_AT(where.file_name(), where.line())
            << "error message\n  actual: \"" << error->what() << "\"\nexpected: \"" << message
            << "\"";
    }
    return error;
}

// The action raises an E whose message contains `part` (a file name, say).
template <class E, class F>
std::optional<E>
expectErrorContaining(F&& action, std::string_view part,
                      std::source_location where = std::source_location::current()) {
    const std::string expected = "a message containing \"" + std::string(part) + "\"";
    auto error = detail::catchError<E>(std::forward<F>(action), expected, where);
    if (error && std::string_view(error->what()).find(part) == std::string_view::npos) {
        ADD_FAILURE_AT(where.file_name(), where.line())
            << "error message \"" << error->what() << "\" lacks \"" << part << "\"";
    }
    return error;
}

} // namespace velm::test
