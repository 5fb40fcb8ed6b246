#pragma once

// The texts of the windows' description (core/forms.h, UTF-8) as Qt's strings.

#include <QString>

#include <string_view>

namespace ui {

inline QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace ui
