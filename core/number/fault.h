#pragma once

#include <exception>

namespace number {

// An arithmetic fault of the 80-bit number rules, by its kind: an overflow, a division by zero or
// an invalid operation (a conversion to a 64-bit integer out of range, the sine of an infinity).
// It ends the command that raised it; the program reports it in its own words for the kind and
// goes on. The library holds no such words.
class FloatFault : public std::exception {
public:
    enum class Kind { Overflow, ZeroDivide, Invalid };

    explicit FloatFault(Kind kind) noexcept : kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

    // The class's name, as the standard library's exceptions give theirs: "number::FloatFault".
    const char *what() const noexcept override;

private:
    Kind kind_;
};

} // namespace number
