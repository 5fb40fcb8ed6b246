#pragma once

#include <exception>

namespace number {

// An arithmetic fault of the 80-bit number rules: an overflow, a division by zero or an invalid
// operation (a conversion to a 64-bit integer out of range, the sine of an infinity). It ends the
// command that raised it; the window reports it and the program goes on.
class FloatFault : public std::exception {
public:
    enum class Kind { Overflow, ZeroDivide, Invalid };

    explicit FloatFault(Kind kind) noexcept : kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

    // "Floating point overflow", "Floating point division by zero" or
    // "Invalid floating point operation".
    const char *what() const noexcept override;

private:
    Kind kind_;
};

} // namespace number
