// Writes the description of the program's windows (core/forms.h) as JSON: the form in which the
// page's build reads it (web/make_page.py writes the page's markup from it, web/make_offline.py
// the manifest's colours, web/make_fonts.py takes the characters of its texts for the page's
// fonts) and the browser tests walk it. It holds every text and key that the page shows or says,
// also those that the shared commands give it as they run (the messages, the picture's
// description, the trace's words).
//
//   describe            writes the JSON to standard output
//   describe OUTPUT     writes it to the file OUTPUT
//
// Each described type has one list of fields below (Fields<T>): the key under which a field
// stands in the JSON and how its value is taken. `members` has one entry for each member of the
// type, in the order of its declaration (the build counts them against the type); `derived` adds
// what the page needs that only the core computes (a control's id, a caption without its access
// key). These lists are the one place where the description's fields are named for the page.
//
// Colours are written as CSS writes them ("#26709e"); a control's font is the window's where the
// control takes the window's font; a box without a caption of its own has the application's.

#include "core/forms.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

using core::BoxDescription;
using core::ButtonDescription;
using core::ControlDescription;
using core::FormDescription;

// What a value belongs to, where that decides how it is written: the window of a control, the box
// of a button.
struct Scope {
    const FormDescription *form = nullptr;
    const BoxDescription *box = nullptr;
};

Scope Within(Scope scope, const FormDescription &form)
{
    scope.form = &form;
    return scope;
}
Scope Within(Scope scope, const BoxDescription &box)
{
    scope.box = &box;
    return scope;
}
template <class T>
Scope Within(Scope scope, const T &)
{
    return scope;
}

// A field: its key, and how its value is taken from the described value: a pointer to a member,
// or a function of the value and its scope. A function may give an empty std::optional: the field
// is then left out.
template <class Get>
struct Field {
    std::string_view key;
    Get get;
};
template <class Get>
Field(std::string_view, Get) -> Field<Get>;

template <class T>
struct Fields;

// The number of members of an aggregate: the most values it can be initialised with.
struct AnyValue {
    template <class T>
    operator T() const; // only named, never called
};
template <class T, class... Values>
constexpr std::size_t MemberCount()
{
    if constexpr (requires { T{Values{}..., AnyValue{}}; })
        return MemberCount<T, Values..., AnyValue>();
    else
        return sizeof...(Values);
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The ids of the page's elements: the main window's controls have their names, the about window's
// "Form2-" and their name; a box's button is the box's name, "-" and the button's in lower case.
std::string ControlId(const FormDescription &form, const ControlDescription &control)
{
    if (&form == &core::Form1Description)
        return std::string(control.name);
    return std::string(form.name) + "-" + std::string(control.name);
}

std::string ButtonId(const BoxDescription &box, const ButtonDescription &button)
{
    return std::string(box.name) + "-" + Lower(button.name);
}

// The whole description, as one value.
struct Description {};

// clang-format off

template <> struct Fields<Description> {
    static constexpr std::tuple members{};
    static constexpr std::tuple derived{
        Field{"applicationName", [](const Description &, Scope) { return core::ApplicationName; }},
        Field{"summary", [](const Description &, Scope) { return core::ApplicationSummary; }},
        Field{"look", [](const Description &, Scope) { return core::Look; }},
        Field{"forms", [](const Description &, Scope) {
            return std::array{&core::Form1Description, &core::Form2Description};
        }},
        Field{"boxes", [](const Description &, Scope) {
            return std::array{&core::MessageBoxDescription, &core::StopBoxDescription,
                              &core::CloseQuestionDescription, &core::CopyRefusedBoxDescription};
        }},
        Field{"pictureFile", [](const Description &, Scope) { return core::PictureFile; }},
        Field{"closeBox", [](const Description &, Scope) { return core::CloseBoxName; }},
        Field{"closeBoxGlyph", [](const Description &, Scope) { return core::CloseBoxGlyph; }},
        Field{"notices", [](const Description &, Scope) {
            return std::array{&core::NoScriptNotice, &core::EndedNotice, &core::LoadFailedNotice};
        }},
        Field{"faults", [](const Description &, Scope) { return core::FaultMessages; }},
        Field{"colorNames", [](const Description &, Scope) { return core::ColorNames; }},
        Field{"pictureDescription", [](const Description &, Scope) {
            return core::PictureDescriptionWords;
        }},
        Field{"tracePoint", [](const Description &, Scope) { return core::TracePointWords; }},
        Field{"tracing", [](const Description &, Scope) { return core::Tracing; }},
    };
};

template <> struct Fields<FormDescription> {
    using T = FormDescription;
    static constexpr std::tuple members{
        Field{"name", &T::name},
        Field{"className", &T::className},
        Field{"caption", &T::caption},
        Field{"left", &T::left},
        Field{"top", &T::top},
        Field{"width", &T::width},
        Field{"height", &T::height},
        Field{"color", &T::color},
        Field{"fontName", &T::fontName},
        Field{"font", &T::font},
        Field{"menuName", &T::menuName},
        Field{"menuAccessibleName", &T::menuAccessibleName},
        Field{"menu", &T::menu},
        Field{"pictureMenuName", &T::pictureMenuName},
        Field{"pictureMenu", &T::pictureMenu},
        Field{"controls", &T::controls},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<ControlDescription> {
    using T = ControlDescription;
    static constexpr std::tuple members{
        Field{"name", &T::name},
        Field{"kind", &T::kind},
        Field{"left", &T::left},
        Field{"top", &T::top},
        Field{"width", &T::width},
        Field{"height", &T::height},
        Field{"text", &T::text},
        Field{"font", [](const T &control, Scope scope) {
            return control.font.isWindowFont() ? scope.form->font : control.font;
        }},
        Field{"color", &T::color},
        Field{"background", &T::background},
        Field{"tabOrder", &T::tabOrder},
        Field{"focusControl", &T::focusControl},
        Field{"accessibleName", &T::accessibleName},
        Field{"accessibleDescription", &T::accessibleDescription},
        Field{"enabled", &T::enabled},
        Field{"lines", &T::lines},
        Field{"wrongInputMessage", &T::wrongInputMessage},
    };
    static constexpr std::tuple derived{
        Field{"id", [](const T &control, Scope scope) { return ControlId(*scope.form, control); }},
    };
};

template <> struct Fields<core::MenuItemDescription> {
    using T = core::MenuItemDescription;
    static constexpr std::tuple members{
        Field{"name", &T::name},
        Field{"caption", &T::caption},
        Field{"shortcut", &T::shortcut},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::FormFont> {
    using T = core::FormFont;
    static constexpr std::tuple members{
        Field{"pixelSize", &T::pixelSize},
        Field{"bold", &T::bold},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::FormColor> {
    using T = core::FormColor;
    static constexpr std::tuple members{
        Field{"theme", &T::theme},
        Field{"rgb", [](const T &color, Scope) {
            return color.theme == core::ThemeColor::Fixed ? std::optional(color.rgb) : std::nullopt;
        }},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<BoxDescription> {
    using T = BoxDescription;
    static constexpr std::tuple members{
        Field{"name", &T::name},
        Field{"caption", [](const T &box, Scope) {
            return box.caption.empty() ? core::ApplicationName : box.caption;
        }},
        Field{"captionLanguage", &T::captionLanguage},
        Field{"text", &T::text},
        Field{"textLanguage", &T::textLanguage},
        Field{"icon", &T::icon},
        Field{"buttons", &T::buttons},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<ButtonDescription> {
    using T = ButtonDescription;
    static constexpr std::tuple members{
        Field{"name", &T::name},
        Field{"caption", &T::caption},
        Field{"isDefault", &T::isDefault},
        Field{"answersEscape", &T::answersEscape},
        Field{"language", &T::language},
    };
    // The caption as shown, and where its access key stands in it (-1: none).
    static constexpr std::tuple derived{
        Field{"id", [](const T &button, Scope scope) { return ButtonId(*scope.box, button); }},
        Field{"shown", [](const T &button, Scope) {
            return core::CaptionWithoutAccessKey(button.caption);
        }},
        Field{"accessKeyIndex", [](const T &button, Scope) {
            const std::size_t at = core::AccessKeyIndex(button.caption);
            return at == std::string::npos ? -1 : static_cast<int>(at);
        }},
    };
};

template <> struct Fields<core::PictureFileDescription> {
    using T = core::PictureFileDescription;
    static constexpr std::tuple members{
        Field{"dialogCaption", &T::dialogCaption},
        Field{"filter", &T::filter},
        Field{"fileName", &T::fileName},
        Field{"descriptionKey", &T::descriptionKey},
        Field{"descriptionLanguage", &T::descriptionLanguage},
        Field{"translatedDescriptionKey", &T::translatedDescriptionKey},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::PlatformText> {
    using T = core::PlatformText;
    static constexpr std::tuple members{
        Field{"text", &T::text},
        Field{"language", &T::language},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::NoticeDescription> {
    using T = core::NoticeDescription;
    static constexpr std::tuple members{
        Field{"name", &T::name},
        Field{"text", &T::text},
        Field{"button", &T::button},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::LookDescription> {
    using T = core::LookDescription;
    static constexpr std::tuple members{
        Field{"window", &T::window},
        Field{"highlight", &T::highlight},
        Field{"highlightedText", &T::highlightedText},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::FaultDescription> {
    using T = core::FaultDescription;
    static constexpr std::tuple members{
        Field{"overflow", &T::overflow},
        Field{"zeroDivide", &T::zeroDivide},
        Field{"invalid", &T::invalid},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::ColorNamesDescription> {
    using T = core::ColorNamesDescription;
    static constexpr std::tuple members{
        Field{"names", &T::names},
        Field{"other", &T::other},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::ColorNameDescription> {
    using T = core::ColorNameDescription;
    static constexpr std::tuple members{
        Field{"color", &T::color},
        Field{"name", &T::name},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::PictureDescriptionTexts> {
    using T = core::PictureDescriptionTexts;
    static constexpr std::tuple members{
        Field{"empty", &T::empty},
        Field{"opening", &T::opening},
        Field{"oneEarlier", &T::oneEarlier},
        Field{"fewEarlier", &T::fewEarlier},
        Field{"manyEarlier", &T::manyEarlier},
        Field{"graph", &T::graph},
        Field{"interruptedGraph", &T::interruptedGraph},
        Field{"longText", &T::longText},
        Field{"separator", &T::separator},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::TraceDescription> {
    using T = core::TraceDescription;
    static constexpr std::tuple members{
        Field{"point", &T::point},
        Field{"kindSeparator", &T::kindSeparator},
        Field{"start", &T::start},
        Field{"end", &T::end},
        Field{"maximum", &T::maximum},
        Field{"minimum", &T::minimum},
        Field{"crossing", &T::crossing},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::TraceModeDescription> {
    using T = core::TraceModeDescription;
    static constexpr std::tuple members{
        Field{"keys", &T::keys},
        Field{"keysHelp", &T::keysHelp},
        Field{"pictureName", &T::pictureName},
        Field{"nothingDrawn", &T::nothingDrawn},
        Field{"noSound", &T::noSound},
        Field{"cursorColor", &T::cursorColor},
    };
    static constexpr std::tuple derived{};
};

template <> struct Fields<core::TraceKeyDescription> {
    using T = core::TraceKeyDescription;
    static constexpr std::tuple members{
        Field{"key", &T::key},
        Field{"action", &T::action},
    };
    static constexpr std::tuple derived{};
};

// clang-format on

// The enumerations' values by name, in the order of their declaration.
constexpr std::string_view Name(core::ControlKind kind)
{
    constexpr std::string_view names[] = {"Label", "Edit", "Button", "Image", "Memo"};
    return names[static_cast<int>(kind)];
}
constexpr std::string_view Name(core::ThemeColor theme)
{
    constexpr std::string_view names[] = {"Fixed", "WindowText", "Menu", "ButtonFace",
                                          "ParentColor"};
    return names[static_cast<int>(theme)];
}
constexpr std::string_view Name(core::BoxIcon icon)
{
    constexpr std::string_view names[] = {"None", "Stop", "Question"};
    return names[static_cast<int>(icon)];
}
constexpr std::string_view Name(core::TraceAction action)
{
    constexpr std::string_view names[] = {
        "ColumnLeft",    "ColumnRight", "SecondLeft",    "SecondRight", "Start",     "End",
        "PreviousPoint", "NextPoint",   "PreviousGraph", "NextGraph",   "PlayGraph", "Leave"};
    static_assert(std::size(names) == static_cast<std::size_t>(core::TraceAction::Leave) + 1);
    return names[static_cast<int>(action)];
}

template <class T>
concept Described = requires
{
    Fields<T>::members;
};
template <class T>
concept Named = requires(T value)
{
    Name(value);
};

template <class T>
constexpr bool IsOptional = false;
template <class T>
constexpr bool IsOptional<std::optional<T>> = true;

// The only unsigned numbers of the description are its colours.
static_assert(std::is_same_v<core::Color, std::uint32_t>);

class JsonWriter {
public:
    std::string text;

    void Write(std::string_view value)
    {
        text += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                text += escape;
            } else {
                text += c;
            }
        }
        text += '"';
    }
    void Write(const std::string &value) { Write(std::string_view(value)); }
    void Write(bool value) { text += value ? "true" : "false"; }
    void Write(int value) { text += std::to_string(value); }
    void Write(core::Color rgb)
    {
        char css[8];
        std::snprintf(css, sizeof css, "#%06x", static_cast<unsigned>(rgb));
        Write(std::string_view(css));
    }
    template <Named T>
    void Write(T value)
    {
        Write(Name(value));
    }

    template <class T>
    void Write(const T *value, Scope scope)
    {
        Write(*value, scope);
    }
    template <class T>
    void Write(const T &value, Scope) requires(!Described<T>)
    {
        Write(value);
    }

    template <class T, std::size_t N>
    void Write(const std::array<T, N> &values, Scope scope)
    {
        WriteArray(std::span<const T>(values), scope);
    }
    template <class T>
    void Write(std::span<const T> values, Scope scope)
    {
        WriteArray(values, scope);
    }

    template <Described T>
    void Write(const T &value, Scope outer)
    {
        static_assert(std::tuple_size_v<std::remove_const_t<decltype(Fields<T>::members)>> ==
                          MemberCount<T>(),
                      "Fields<T>::members names every member of T");
        const Scope scope = Within(outer, value);
        bool first = true;
        text += '{';
        const auto writeField = [&](const auto &field) {
            const auto fieldValue = Get(field.get, value, scope);
            if constexpr (IsOptional<std::remove_cvref_t<decltype(fieldValue)>>) {
                if (fieldValue)
                    WriteField(first, field.key, *fieldValue, scope);
            } else {
                WriteField(first, field.key, fieldValue, scope);
            }
        };
        std::apply([&](const auto &...fields) { (writeField(fields), ...); }, Fields<T>::members);
        std::apply([&](const auto &...fields) { (writeField(fields), ...); }, Fields<T>::derived);
        text += '}';
    }

private:
    template <class T, class Member>
    static const Member &Get(Member T::*member, const T &value, Scope)
    {
        return value.*member;
    }
    template <class Function, class T>
    static auto Get(Function function, const T &value, Scope scope)
    {
        return function(value, scope);
    }

    template <class V>
    void WriteField(bool &first, std::string_view key, const V &value, Scope scope)
    {
        if (!first)
            text += ',';
        first = false;
        Write(key);
        text += ':';
        Write(value, scope);
    }

    template <class T>
    void WriteArray(std::span<const T> values, Scope scope)
    {
        text += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i != 0)
                text += ',';
            Write(values[i], scope);
        }
        text += ']';
    }
};

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() > 1) {
        std::cerr << "usage: describe [OUTPUT]\n";
        return 2;
    }
    JsonWriter json;
    json.Write(Description{}, Scope{});
    json.text += '\n';
    if (args.empty()) {
        std::cout << json.text;
        return std::cout.good() ? 0 : 1;
    }
    std::ofstream out{std::string(args[0]), std::ios::binary};
    out << json.text;
    out.close();
    if (!out) {
        std::cerr << "describe: cannot write " << args[0] << "\n";
        return 1;
    }
    return 0;
}
