// Writes the page's windows from their description (core/forms.h) when the page is built, and the
// description itself as JSON for the browser tests.
//
//   make_page TEMPLATE OUTPUT   fills the template's {{...}} places (below) and writes the page
//   make_page --json            writes the description as JSON to standard output
//
// The template holds the page's own frame (head, styles, icons, scripts); each place is replaced
// by the described content:
//   {{Form1.caption}}, {{Form2.caption}}        a window's caption
//   {{Form1.menu}}                              the menu bar's items
//   {{Form1.pictureMenu}}                       the picture's context menu, hidden until it opens
//   {{Form1.controls}}, {{Form2.controls}}      a window's controls at their designed places
//   {{Form2.closeBox}}                          the about window's caption close box
//   {{messageBox.caption}}, {{confirmBox.caption}}, {{confirmBox.text}}
//   {{messageBox.buttons}}, {{confirmBox.buttons}}
//   {{stopBox.textLanguage}}                    the language of the stop box's messages
//   {{noScript.text}}, {{ended.text}}, {{ended.button}}   the page's notices
// A place may stand more than once. Texts in the platform's English rather than the page's Czech
// are marked with lang="en". On the page the tab order is the order of the markup, so the controls
// are written with the tab stops in tab order, each after the labels that name it; the controls
// that are no tab stop and name no field come first, in their creation order. The main window's
// controls have their names as ids; the about window's controls are "Form2-" and their name, the
// boxes' buttons the box's name, "-" and the button's name in lower case ("confirmBox-yes").

#include "core/forms.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::ControlDescription;
using core::ControlKind;
using core::FormDescription;

// One pass over the raw text, so the "&" of an entity just written is not escaped again. Escaping
// "\"" too lets the result stand in element text as well as in a double-quoted attribute. The
// apostrophe passes through, so the result must not go into a single-quoted attribute. It takes
// raw text: escaping "<" twice would give "&amp;lt;", which the page shows as "&lt;".
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Changes the ASCII letters alone and leaves other bytes, such as those of UTF-8 letters, as they
// are. It needs no locale, so ids come out the same on any machine: "Yes" gives "yes".
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string CssColor(core::Color rgb)
{
    // Room for "#", six digits and the terminating zero, exactly eight. The padding to six digits
    // keeps small values valid: 0x80 gives "#000080". A value above 0xffffff would be cut to its
    // first six digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
    return text;
}

std::string Id(const FormDescription &form, const ControlDescription &control)
{
    // The main window is recognised by its address, not by its name, so the form has to be passed
    // on by reference. A copy of Form1Description would get prefixed ids here, and the label links
    // and the JSON ids built from them would change too.
    if (&form == &core::Form1Description)
        return std::string(control.name);
    return std::string(form.name) + "-" + std::string(control.name);
}

// Place, size, font and fixed colours.
std::string Style(const FormDescription &form, const ControlDescription &control)
{
    // The control's own font counts unless it says that it takes the window's; the same choice is
    // made for the JSON.
    const core::FormFont font = control.font.isWindowFont() ? form.font : control.font;
    std::string style = "left:" + std::to_string(control.left) +
                        "px;top:" + std::to_string(control.top) +
                        "px;width:" + std::to_string(control.width) +
                        "px;height:" + std::to_string(control.height) + "px";
    // A picture holds no text of its own, so no font is written for it.
    if (control.kind != ControlKind::Image)
        style += ";font-size:" + std::to_string(font.pixelSize) +
                 "px;font-weight:" + (font.bold ? "bold" : "normal");
    // Just a fixed colour has an rgb value to write. With any other theme nothing is added here,
    // and the colour is left to the page's style rules.
    if (control.color.theme == core::ThemeColor::Fixed)
        style += ";color:" + CssColor(control.color.rgb);
    // Backgrounds are written for labels alone. A fixed background of another kind of control
    // appears in the JSON but not in the page's markup.
    if (control.kind == ControlKind::Label && control.background.theme == core::ThemeColor::Fixed)
        style += ";background:" + CssColor(control.background.rgb);
    return style;
}

// Gives the attribute with a leading space, so results can be joined directly behind a tag's name
// or one another. An empty value gives nothing at all, which lets callers pass optional fields
// without testing them. The value is escaped here and must come in raw; the name is written as it
// stands.
std::string Attribute(std::string_view name, std::string_view value)
{
    return value.empty() ? std::string() : " " + std::string(name) + "=\"" + Escaped(value) + "\"";
}

// Markup in a language other than the page's, marked as such.
std::string InLanguage(const std::string &markup, std::string_view language)
{
    // Expects markup that is already escaped and does not escape it again; only the language is.
    // An empty language means the page's own and adds no span.
    return language.empty() ? markup
                            : "<span lang=\"" + Escaped(language) + "\">" + markup + "</span>";
}

// Picks the element by the control's kind. Text and accessible names are escaped on the way, while
// ids are written as they stand, so control names must be plain enough for an attribute.
std::string ControlMarkup(const FormDescription &form, const ControlDescription &control)
{
    const std::string id = Id(form, control);
    const std::string style = " style=\"" + Style(form, control) + "\"";
    // Used by the kinds other than Label: a label's own text is what is read out.
    const std::string described = Attribute("aria-label", control.accessibleName) +
                                  Attribute("aria-description", control.accessibleDescription);
    switch (control.kind) {
    case ControlKind::Label:
        // A label that names a field becomes a real <label>, so that a click on it reaches the
        // field and the field takes its name from it. What Find returns is dereferenced at once,
        // so focusControl must name a control of this same form. A label without a field is a
        // plain <div>.
        if (!control.focusControl.empty())
            return "<label id=\"" + id + "\" class=\"label\" for=\"" +
                   Id(form, *form.Find(control.focusControl)) + "\"" + style + ">" +
                   Escaped(control.text) + "</label>";
        return "<div id=\"" + id + "\" class=\"label\"" + style + ">" + Escaped(control.text) +
               "</div>";
    case ControlKind::Edit:
        return "<input id=\"" + id + "\" class=\"edit\" type=\"text\" value=\"" +
               Escaped(control.text) + "\" autocomplete=\"off\" spellcheck=\"false\"" + described +
               style + ">";
    case ControlKind::Button:
        return "<button id=\"" + id + "\" class=\"button\"" + described + style + ">" +
               Escaped(control.text) + "</button>";
    case ControlKind::Image:
        // The width and height attributes set the size of the canvas's bitmap and the style sets
        // its size on the page. Both come from the same numbers, so one bitmap pixel covers one
        // CSS pixel; changing just one of them would stretch the picture. The element with the id
        // ending in "-popis" is not written here, so the template has to hold it.
        return "<canvas id=\"" + id + "\" class=\"picture\" role=\"img\"" + described +
               " aria-describedby=\"" + id + "-popis\" width=\"" + std::to_string(control.width) +
               "\" height=\"" + std::to_string(control.height) + "\"" + style + "></canvas>";
    case ControlKind::Memo: {
        std::string text;
        // The newline goes between lines and not after the last: "a" and "b" give "a\nb", which a
        // textarea shows as two lines.
        for (std::size_t i = 0; i < control.lines.size(); ++i)
            text += (i == 0 ? "" : "\n") + Escaped(control.lines[i]);
        return "<textarea id=\"" + id + "\" class=\"memo\" spellcheck=\"false\"" + described +
               style + ">" + text + "</textarea>";
    }
    }
    // Reached just by a kind that has no case above; the control then gets no markup. A new kind
    // needs its case here and its name in the JSON's table of kinds.
    return {};
}

// Collects the controls in writing order first, then joins their markup. With the controls Picture
// (no tab stop), Edit2 (tab 1), Label1 (for Edit1) and Edit1 (tab 0), the order is Picture,
// Label1, Edit1, Edit2.
std::string ControlsMarkup(const FormDescription &form, std::string_view indent)
{
    // Holds pointers into the form's own list, so nothing is copied; the loops below must
    // therefore go by reference, or the pointers would refer to a loop's temporary copy.
    std::vector<const ControlDescription *> order;
    // A negative tabOrder marks a control that is no tab stop. Labels with a focusControl are held
    // back for the next loop.
    for (const ControlDescription &control : form.controls)
        if (control.tabOrder < 0 && control.focusControl.empty())
            order.push_back(&control);
    // The labels are looked up by the stop's name. A label whose focusControl names a control that
    // is no tab stop is taken by neither loop and would be absent from the page.
    for (const ControlDescription *stop : form.TabOrder()) {
        for (const ControlDescription &control : form.controls)
            if (control.focusControl == stop->name)
                order.push_back(&control);
        order.push_back(stop);
    }
    // The first control gets no line break or indentation, since the place it fills is already
    // indented in the template. The later ones start a new line with the given indentation.
    std::string markup;
    for (const ControlDescription *control : order)
        markup +=
            (markup.empty() ? "" : "\n" + std::string(indent)) + ControlMarkup(form, *control);
    return markup;
}

// A caption with its access key underlined.
std::string CaptionMarkup(std::string_view caption)
{
    // The key's index counts in the caption as shown, so the text is cut first and its parts
    // escaped afterwards; escaping first would shift the index wherever an entity stands before
    // the key. For "Yes" with index 0 the parts are "", "Y" and "es". One byte is underlined, so
    // the access key has to be a single-byte character.
    const std::string shown = core::CaptionWithoutAccessKey(caption);
    const std::size_t key = core::AccessKeyIndex(caption);
    if (key == std::string::npos)
        return Escaped(shown);
    return Escaped(shown.substr(0, key)) + "<u>" + Escaped(shown.substr(key, 1)) + "</u>" +
           Escaped(shown.substr(key + 1));
}

// Writes one button to a line, with the first continuing the template's line as in ControlsMarkup.
// The ids have to match those that the JSON gives for the same buttons.
std::string ButtonsMarkup(const core::BoxDescription &box, std::string_view indent)
{
    std::string markup;
    for (const core::ButtonDescription &button : box.buttons) {
        const std::size_t key = core::AccessKeyIndex(button.caption);
        // A caption whose access key is "Y" gives aria-keyshortcuts="Alt+Y"; a caption without one
        // gets no such attribute. The attribute tells of the key but does not make it work: that
        // is left to the page's script.
        const std::string shortcut =
            key == std::string::npos
                ? std::string()
                : " aria-keyshortcuts=\"Alt+" +
                      Escaped(core::CaptionWithoutAccessKey(button.caption).substr(key, 1)) + "\"";
        markup += (markup.empty() ? "" : "\n" + std::string(indent)) + "<button id=\"" +
                  std::string(box.name) + "-" + Lower(button.name) + "\" class=\"button small\"" +
                  Attribute("lang", button.language) + shortcut + ">" +
                  CaptionMarkup(button.caption) + "</button>";
    }
    return markup;
}

// The items stand on one line, so no indentation is needed. With tabindex -1 they are out of the
// tab sequence but can still be focused by script.
std::string MenuMarkup(const FormDescription &form)
{
    std::string markup;
    for (const core::MenuItemDescription &item : form.menu)
        markup += "<button id=\"" + std::string(item.name) +
                  "\" class=\"menuitem\" role=\"menuitem\" tabindex=\"-1\">" +
                  Escaped(item.caption) + "</button>";
    return markup;
}

// "Ctrl+S" as aria-keyshortcuts names it: "Control+S".
std::string KeyShortcut(std::string_view shortcut)
{
    // Just a leading "Ctrl+" is replaced: "Ctrl+Shift+S" gives "Control+Shift+S", and "F5" stays
    // as it is. An empty shortcut stays empty, and Attribute then leaves the attribute out.
    constexpr std::string_view ctrl = "Ctrl+";
    if (shortcut.starts_with(ctrl))
        return "Control+" + std::string(shortcut.substr(ctrl.size()));
    return std::string(shortcut);
}

// The picture's context menu, named after the picture, with what its items need: each item with
// its shortcut beside its caption (for the eyes: aria-keyshortcuts tells it), the file name of a
// saved picture, the key of the PNG text with the picture's description, and the message of a
// refused clipboard.
std::string PictureMenuMarkup(const FormDescription &form, std::string_view indent)
{
    // Should the form have several pictures, the last one gives the name; without any, the label
    // stays empty and no aria-label is written.
    std::string_view label;
    for (const ControlDescription &control : form.controls)
        if (control.kind == ControlKind::Image)
            label = control.accessibleName;
    // The data- attributes hand the core's texts to the page's script, so they need not be
    // repeated there. They go in raw, as Attribute escapes them.
    std::string markup =
        "<div id=\"" + std::string(form.pictureMenuName) + "\" class=\"popupmenu\" role=\"menu\"" +
        Attribute("aria-label", label) + Attribute("data-file-name", core::PictureFile.fileName) +
        Attribute("data-description-key", core::PictureFile.descriptionKey) +
        Attribute("data-copy-refused", core::CopyRefusedBoxDescription.text) + " hidden>";
    // Each item is indented two spaces deeper than the menu's own line, and the closing tag
    // returns to the menu's indentation. An item without a shortcut gets neither the attribute nor
    // the second span.
    for (const core::MenuItemDescription &item : form.pictureMenu) {
        markup += "\n" + std::string(indent) + "  <button id=\"" + std::string(item.name) +
                  "\" class=\"popupitem\" role=\"menuitem\" tabindex=\"-1\"" +
                  Attribute("aria-keyshortcuts", KeyShortcut(item.shortcut)) + "><span>" +
                  Escaped(item.caption) + "</span>" +
                  (item.shortcut.empty() ? std::string()
                                         : "<span class=\"shortcut\" aria-hidden=\"true\">" +
                                               Escaped(item.shortcut) + "</span>") +
                  "</button>";
    }
    return markup + "\n" + std::string(indent) + "</div>";
}

std::string BoxCaption(const core::BoxDescription &box)
{
    // The application's name goes in without a language mark; captionLanguage is used just for a
    // caption that the box has itself.
    if (box.caption.empty())
        return Escaped(core::ApplicationName);
    return InLanguage(Escaped(box.caption), box.captionLanguage);
}

// The caption's close box: no tab stop (the window's frame is not its client area), named as the
// platform names it.
std::string CloseBoxMarkup(const FormDescription &form)
{
    // The id has the same form as those of Id, so a control of this window may not be named
    // "close". The language mark applies to the aria-label, which is the button's accessible name
    // in place of the "×".
    return "<button id=\"" + std::string(form.name) +
           "-close\" class=\"close-box\" type=\"button\" tabindex=\"-1\"" +
           Attribute("aria-label", core::CloseBoxName.text) +
           Attribute("lang", core::CloseBoxName.language) + ">×</button>";
}

// The indentation of the line on which `at` stands, so that written lines line up with it.
std::string IndentAt(const std::string &page, std::size_t at)
{
    // On the first line rfind finds nothing, and npos + 1 wraps to 0, the start of the page. With
    // a newline at 10 and the marker at 15, the line starts at 11 and its four characters are
    // returned. They are taken as they are, so a place whose content spans lines must have nothing
    // but blanks before it, or that text would be repeated on each new line.
    const std::size_t lineStart = page.rfind('\n', at) + 1;
    return page.substr(lineStart, at - lineStart);
}

// Changes the page in place and reports its own errors. After false the page may be partly filled
// and must not be written.
bool FillPlaces(std::string &page)
{
    // The content is a plain function pointer, which lambdas without captures convert to; that
    // allows the table below to be a compile-time constant. A lambda for this table therefore
    // cannot capture anything.
    struct Place {
        std::string_view name;
        std::string (*content)(std::string_view indent);
    };
    static constexpr Place places[] = {
        {"Form1.caption", [](std::string_view) { return Escaped(core::Form1Description.caption); }},
        {"Form2.caption", [](std::string_view) { return Escaped(core::Form2Description.caption); }},
        {"Form1.menu", [](std::string_view) { return MenuMarkup(core::Form1Description); }},
        {"Form1.pictureMenu",
         [](std::string_view indent) { return PictureMenuMarkup(core::Form1Description, indent); }},
        {"Form2.closeBox", [](std::string_view) { return CloseBoxMarkup(core::Form2Description); }},
        {"Form1.controls",
         [](std::string_view indent) { return ControlsMarkup(core::Form1Description, indent); }},
        {"Form2.controls",
         [](std::string_view indent) { return ControlsMarkup(core::Form2Description, indent); }},
        {"messageBox.caption",
         [](std::string_view) { return BoxCaption(core::MessageBoxDescription); }},
        {"confirmBox.caption",
         [](std::string_view) { return BoxCaption(core::CloseQuestionDescription); }},
        {"confirmBox.text",
         [](std::string_view) { return Escaped(core::CloseQuestionDescription.text); }},
        {"messageBox.buttons",
         [](std::string_view indent) {
             return ButtonsMarkup(core::MessageBoxDescription, indent);
         }},
        {"confirmBox.buttons",
         [](std::string_view indent) {
             return ButtonsMarkup(core::CloseQuestionDescription, indent);
         }},
        {"stopBox.textLanguage",
         [](std::string_view) { return Escaped(core::StopBoxDescription.textLanguage); }},
        {"noScript.text", [](std::string_view) { return Escaped(core::NoScriptNotice.text); }},
        {"ended.text", [](std::string_view) { return Escaped(core::EndedNotice.text); }},
        {"ended.button", [](std::string_view) { return Escaped(core::EndedNotice.button); }},
    };
    for (const Place &place : places) {
        const std::string marker = "{{" + std::string(place.name) + "}}";
        std::size_t at = page.find(marker);
        // A described place that the template lacks stops the build, so a text cannot drop out of
        // the page unnoticed. A new entry in the table thus needs its marker in the template as
        // well.
        if (at == std::string::npos) {
            std::cerr << "make_page: the template has no " << marker << "\n";
            return false;
        }
        // The content is made anew for each occurrence, since the indentation may differ. The
        // search goes on behind the inserted text, so a content that held its own marker could not
        // make the loop run forever.
        for (; at != std::string::npos; at = page.find(marker, at)) {
            const std::string content = place.content(IndentAt(page, at));
            page.replace(at, marker.size(), content);
            at += content.size();
        }
    }
    // Runs after all known places are filled, so what is left is a misspelt or unknown one. It
    // looks at the whole page: the template's scripts and styles, and the described texts, may not
    // contain "{{" either.
    if (const std::size_t left = page.find("{{"); left != std::string::npos) {
        // The length takes in both pairs of braces: with "{{abc}}" at 100 the closing pair is at
        // 105, and 105 - 100 + 2 gives its 7 characters.
        std::cerr << "make_page: unknown place "
                  << page.substr(left, page.find("}}", left) - left + 2) << "\n";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// JSON

std::string Json(std::string_view text)
{
    // Gives the text with its quotes. Quotes, backslashes and control characters are escaped, as
    // JSON requires; the bytes of UTF-8 letters go through unchanged. The cast to unsigned char
    // matters for these: where char is signed they are negative and would pass for control
    // characters.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A string literal given to Json would come here and be written as true, because a pointer
// converts to bool before it converts to a string_view. Pass texts as std::string or
// std::string_view.
std::string Json(bool value) { return value ? "true" : "false"; }
std::string Json(int value) { return std::to_string(value); }

std::string Json(const core::FormColor &color)
{
    // Indexed by the enumeration's number, so the names must stay in its order, and a new theme
    // needs its name here; otherwise the index runs past the table.
    static constexpr std::string_view themes[] = {"Fixed", "WindowText", "Menu", "ButtonFace",
                                                  "ParentColor"};
    std::string out = "{\"theme\":" + Json(themes[static_cast<int>(color.theme)]);
    // The key is left out for other themes, so a reader has to look at "theme" first:
    // {"theme":"Fixed","rgb":"#26709e"}, but {"theme":"Menu"}.
    if (color.theme == core::ThemeColor::Fixed)
        out += ",\"rgb\":" + Json(CssColor(color.rgb));
    return out + "}";
}

std::string Json(const core::FormFont &font)
{
    return "{\"pixelSize\":" + Json(font.pixelSize) + ",\"bold\":" + Json(font.bold) + "}";
}

// Needs the form as well as the control, for the id and for the font of a control that takes the
// window's. The font written is thus the resolved one, the same as in Style.
std::string Json(const FormDescription &form, const ControlDescription &control)
{
    // The names stand in the order of ControlKind, whose number is the index.
    static constexpr std::string_view kinds[] = {"Label", "Edit", "Button", "Image", "Memo"};
    std::string lines = "[";
    for (std::size_t i = 0; i < control.lines.size(); ++i)
        lines += (i == 0 ? "" : ",") + Json(control.lines[i]);
    lines += "]";
    return "{\"name\":" + Json(control.name) + ",\"id\":" + Json(Id(form, control)) +
           ",\"kind\":" + Json(kinds[static_cast<int>(control.kind)]) +
           ",\"left\":" + Json(control.left) + ",\"top\":" + Json(control.top) +
           ",\"width\":" + Json(control.width) + ",\"height\":" + Json(control.height) +
           ",\"text\":" + Json(control.text) +
           ",\"font\":" + Json(control.font.isWindowFont() ? form.font : control.font) +
           ",\"color\":" + Json(control.color) + ",\"background\":" + Json(control.background) +
           ",\"tabOrder\":" + Json(control.tabOrder) +
           ",\"focusControl\":" + Json(control.focusControl) +
           ",\"accessibleName\":" + Json(control.accessibleName) +
           ",\"accessibleDescription\":" + Json(control.accessibleDescription) +
           ",\"enabled\":" + Json(control.enabled) + ",\"lines\":" + lines + "}";
}

std::string Json(std::span<const core::MenuItemDescription> items)
{
    std::string menu = "[";
    // The std::string around the opening text is needed: the comma and that text are both plain
    // character arrays, which "+" cannot join. An empty list gives "[]".
    for (std::size_t i = 0; i < items.size(); ++i)
        menu += (i == 0 ? "" : ",") + std::string("{\"name\":") + Json(items[i].name) +
                ",\"caption\":" + Json(items[i].caption) +
                ",\"shortcut\":" + Json(items[i].shortcut) + "}";
    return menu + "]";
}

std::string Json(const FormDescription &form)
{
    std::string controls = "[";
    // The line breaks put each control on its own line for people to read; to a JSON parser they
    // mean nothing.
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        controls += (i == 0 ? "\n    " : ",\n    ") + Json(form, form.controls[i]);
    controls += "]";
    return "{\"name\":" + Json(form.name) + ",\"className\":" + Json(form.className) +
           ",\"caption\":" + Json(form.caption) + ",\"left\":" + Json(form.left) +
           ",\"top\":" + Json(form.top) + ",\"width\":" + Json(form.width) +
           ",\"height\":" + Json(form.height) + ",\"color\":" + Json(form.color) +
           ",\"fontName\":" + Json(form.fontName) + ",\"font\":" + Json(form.font) +
           ",\"menuName\":" + Json(form.menuName) + ",\"menu\":" + Json(form.menu) +
           ",\"pictureMenuName\":" + Json(form.pictureMenuName) +
           ",\"pictureMenu\":" + Json(form.pictureMenu) + ",\"controls\":" + controls + "}";
}

std::string Json(const core::BoxDescription &box)
{
    // In the order of BoxIcon, whose number is the index.
    static constexpr std::string_view icons[] = {"None", "Stop", "Question"};
    std::string buttons = "[";
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        const core::ButtonDescription &b = box.buttons[i];
        // The id is built as in ButtonsMarkup and must change together with it, or the tests would
        // look for buttons that the page does not have.
        buttons += (i == 0 ? "" : ",") + std::string("{\"name\":") + Json(b.name) +
                   ",\"id\":" + Json(std::string(box.name) + "-" + Lower(b.name)) +
                   ",\"caption\":" + Json(b.caption) +
                   ",\"shown\":" + Json(core::CaptionWithoutAccessKey(b.caption)) +
                   ",\"isDefault\":" + Json(b.isDefault) +
                   ",\"answersEscape\":" + Json(b.answersEscape) +
                   ",\"language\":" + Json(b.language) + "}";
    }
    buttons += "]";
    // A box without a caption gets the application's name, as in BoxCaption; captionLanguage is
    // written as described in either case.
    return "{\"name\":" + Json(box.name) +
           ",\"caption\":" + Json(box.caption.empty() ? core::ApplicationName : box.caption) +
           ",\"captionLanguage\":" + Json(box.captionLanguage) + ",\"text\":" + Json(box.text) +
           ",\"textLanguage\":" + Json(box.textLanguage) +
           ",\"icon\":" + Json(icons[static_cast<int>(box.icon)]) + ",\"buttons\":" + buttons + "}";
}

std::string Json(const core::NoticeDescription &notice)
{
    return "{\"name\":" + Json(notice.name) + ",\"text\":" + Json(notice.text) +
           ",\"button\":" + Json(notice.button) + "}";
}

// Joins the parts by hand, so a form, box or notice added here needs its separating comma, and the
// last one of a list must have none.
std::string DescriptionJson()
{
    return "{\"applicationName\":" + Json(core::ApplicationName) + ",\n\"forms\":[\n  " +
           Json(core::Form1Description) + ",\n  " + Json(core::Form2Description) +
           "],\n\"boxes\":[\n  " + Json(core::MessageBoxDescription) + ",\n  " +
           Json(core::StopBoxDescription) + ",\n  " + Json(core::CloseQuestionDescription) +
           ",\n  " + Json(core::CopyRefusedBoxDescription) +
           "],\n\"pictureFile\":{\"fileName\":" + Json(core::PictureFile.fileName) +
           ",\"descriptionKey\":" + Json(core::PictureFile.descriptionKey) +
           "},\n\"closeBox\":{\"text\":" + Json(core::CloseBoxName.text) +
           ",\"language\":" + Json(core::CloseBoxName.language) + "},\n\"notices\":[\n  " +
           Json(core::NoScriptNotice) + ",\n  " + Json(core::EndedNotice) + "]}\n";
}

} // namespace

// Returns 0 on success, 1 when reading, filling or writing fails, and 2 for wrong arguments.
int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Taken as the option just when it stands alone; with a second argument "--json" is read as a
    // template's name.
    if (args.size() == 1 && args[0] == "--json") {
        std::cout << DescriptionJson();
        return std::cout.good() ? 0 : 1;
    }
    if (args.size() != 2) {
        std::cerr << "usage: make_page TEMPLATE OUTPUT | make_page --json\n";
        return 2;
    }
    // Binary mode on both files keeps the template's line ends as they are, also on Windows.
    std::ifstream in{std::string(args[0]), std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    // Tells of a file that could not be opened. An empty template gets past this test and is
    // refused by FillPlaces, which misses its first marker.
    if (!in) {
        std::cerr << "make_page: cannot read " << args[0] << "\n";
        return 1;
    }
    std::string page = text.str();
    // The output is opened after this step, since opening it empties the file: a template that
    // cannot be filled leaves an earlier page as it was.
    if (!FillPlaces(page))
        return 1;
    std::ofstream out{std::string(args[1]), std::ios::binary};
    out << page;
    // Closing writes out what is still buffered and records a failure in the stream, so it has to
    // come before the test; left to the destructor, such a failure would go unnoticed.
    out.close();
    if (!out) {
        std::cerr << "make_page: cannot write " << args[1] << "\n";
        return 1;
    }
    return 0;
}
