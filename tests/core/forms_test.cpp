// The description of the windows: what every front end relies on when it builds a window from it
// (names it can look up, a tab order it can walk, labels that name existing fields, controls that
// do not cover each other), the captions' access keys, and the highlight's contrast.

#include "core/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using core::ControlDescription;
using core::ControlKind;
using core::FormDescription;

// Pointers to the descriptions themselves, not copies, so a control's address can be compared with
// what Find returns.
const FormDescription *const Forms[] = {&core::Form1Description, &core::Form2Description};

TEST(FormDescriptions, NameEachControlOnceAndFindItByName)
{
    for (const FormDescription *form : Forms) {
        SCOPED_TRACE(std::string(form->name));
        std::set<std::string_view> names;
        for (const ControlDescription &control : form->controls) {
            // The insertion reports false for a name that is already there. The set is new for
            // each window, so two windows may use the same name.
            EXPECT_TRUE(names.insert(control.name).second) << control.name << " twice";
            // Compares addresses: Find must return this very element, not an equal copy. That
            // works because the loop variable is a reference into the form's list.
            EXPECT_EQ(form->Find(control.name), &control);
        }
        // An unknown name gives a null pointer, which callers have to test before they use the
        // result.
        EXPECT_EQ(form->Find("NoSuchControl"), nullptr);
    }
}

TEST(FormDescriptions, TabOrderIsEveryPositionOnceFromZero)
{
    for (const FormDescription *form : Forms) {
        SCOPED_TRACE(std::string(form->name));
        const std::vector<const ControlDescription *> order = form->TabOrder();
        // With an empty list the loops below would pass without checking anything.
        ASSERT_FALSE(order.empty());
        // Position i must hold tab order i, which excludes gaps, repeats and a start other than
        // zero. Orders 0, 1, 1 fail at position 2, and 0, 2 at position 1.
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i]->tabOrder, static_cast<int>(i)) << order[i]->name;
        for (const ControlDescription *stop : order)
            EXPECT_NE(stop->kind, ControlKind::Label) << stop->name << ": a label takes no focus";
    }
}

TEST(FormDescriptions, MainWindowTabOrderWalksFieldsAndButtonsAsDesigned)
{
    std::vector<std::string_view> names;
    for (const ControlDescription *stop : core::Form1Description.TabOrder())
        names.push_back(stop->name);
    // The whole list is compared, so a missing or additional stop fails as well as a wrong order.
    // The numbers in the names do not give the order: Edit5 is sixth and Edit3 eighth.
    EXPECT_EQ(names,
              (std::vector<std::string_view>{"Edit1", "Edit2", "Button1", "Button2", "Button3",
                                             "Edit5", "Button4", "Edit3", "Button5"}));
}

TEST(FormDescriptions, LabelsNameExistingFieldsAndEveryFieldHasOneLabel)
{
    for (const FormDescription *form : Forms) {
        // A multiset, because a plain set would hide that two labels name the same field.
        std::multiset<std::string_view> named;
        for (const ControlDescription &control : form->controls) {
            // Without a field to name, a control has nothing to check here; one that names a field
            // must be a label.
            if (control.focusControl.empty())
                continue;
            SCOPED_TRACE(std::string(control.name));
            EXPECT_EQ(control.kind, ControlKind::Label);
            const ControlDescription *field = form->Find(control.focusControl);
            // The next check reads through the pointer, so a label that names no existing control
            // ends the test.
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->kind, ControlKind::Edit);
            named.insert(control.focusControl);
        }
        // A second pass, since the counts are complete only after the whole list was read: a label
        // may stand after its field. A count of 0 means a field without a label, and 2 means two
        // labels claim it.
        for (const ControlDescription &control : form->controls) {
            if (control.kind == ControlKind::Edit) {
                EXPECT_EQ(named.count(control.name), 1u) << control.name;
            }
        }
    }
}

TEST(FormDescriptions, ControlsLieInsideTheirWindowAndCoverNoOther)
{
    for (const FormDescription *form : Forms) {
        SCOPED_TRACE(std::string(form->name));
        for (const ControlDescription &a : form->controls) {
            EXPECT_GE(a.left, 0) << a.name;
            EXPECT_GE(a.top, 0) << a.name;
            EXPECT_GT(a.width, 0) << a.name;
            EXPECT_GT(a.height, 0) << a.name;
            // The right edge is left + width, the first column past the control, so it may equal
            // the width of the window. The same goes for the bottom edge.
            EXPECT_LE(a.left + a.width, form->width) << a.name;
            EXPECT_LE(a.top + a.height, form->height) << a.name;
            for (const ControlDescription &b : form->controls) {
                // A control always overlaps itself. It is recognised by its address, not by its
                // name or place.
                if (&a == &b)
                    continue;
                // Two rectangles are apart when one ends before the other begins in at least one
                // direction. Touching is allowed: left 10 with width 20 ends at 30, and a
                // neighbour at left 30 passes.
                const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                                   a.top + a.height <= b.top || b.top + b.height <= a.top;
                EXPECT_TRUE(apart) << a.name << " covers " << b.name;
            }
        }
    }
}

TEST(FormDescriptions, FieldsAreDescribedWithTheirUnits)
{
    const std::pair<std::string_view, std::string_view> units[] = {
        {"Edit1", "jednotka j"},
        {"Edit2", "jednotka s"},
        {"Edit3", "jednotka násobky pi"},
        {"Edit5", "jednotka s"},
    };
    for (const auto &[field, unit] : units) {
        const ControlDescription *edit = core::Form1Description.Find(field);
        ASSERT_NE(edit, nullptr) << field;
        // The unit may stand anywhere in the description, so the words around it can change
        // without breaking the test.
        EXPECT_NE(edit->accessibleDescription.find(unit), std::string_view::npos) << field;
    }
}

TEST(FormDescriptions, MenuItemsAreNamedOnceWithShortcutsOfCtrlOrAltAndALetter)
{
    for (const FormDescription *form : Forms) {
        SCOPED_TRACE(std::string(form->name));
        // Starts with the names of the two menus, so an item that takes one of them counts as a
        // repeat.
        std::set<std::string_view> names{form->menuName, form->pictureMenuName};
        // Shared by both menus of the window, as one key combination can start only one item. Each
        // window starts with an empty set.
        std::set<std::string_view> shortcuts;
        for (const auto *items : {&form->menu, &form->pictureMenu}) {
            for (const core::MenuItemDescription &item : *items) {
                EXPECT_TRUE(names.insert(item.name).second) << item.name << " twice";
                // Items and controls of a window draw on the same names, so looking up an item's
                // name among the controls must find nothing.
                EXPECT_FALSE(form->Find(item.name)) << item.name << " is also a control";
                EXPECT_FALSE(item.caption.empty()) << item.name;
                // A shortcut is optional, and several items may go without one.
                if (item.shortcut.empty())
                    continue;
                EXPECT_TRUE(shortcuts.insert(item.shortcut).second) << item.shortcut << " twice";
                // As the menu shows it and Qt reads it: Ctrl or Alt and a letter.
                EXPECT_TRUE(item.shortcut.size() == 6u || item.shortcut.size() == 5u)
                    << item.shortcut;
                // The prefix goes with the length checked above: "Ctrl+S" has six characters and
                // "Alt+S" five, so a combination like "Ctrl+Shift+S" is too long and is refused.
                EXPECT_TRUE(item.shortcut.starts_with("Ctrl+") || item.shortcut.starts_with("Alt+"))
                    << item.shortcut;
                EXPECT_TRUE(item.shortcut.back() >= 'A' && item.shortcut.back() <= 'Z')
                    << item.shortcut;
            }
        }
    }
}

// The description's texts with places: each "%1" to "%9" that has a value is replaced by it, in
// any order and as often as it stands; anything else stays as written.
TEST(Filled, PutsEachValueInItsPlaces)
{
    // Three values, so "%4" has no value and stays as written, as does "%0", since places count
    // from 1. In "%%1" the first sign is followed by no digit and stays, then "%1" becomes "a",
    // which gives "%a".
    const std::string values[] = {"a", "bb", "ccc"};
    const struct {
        const char *pattern;
        const char *filled;
    } cases[] = {
        {"%1", "a"},
        {"%3, %1 and %2", "ccc, a and bb"},
        {"%2%2", "bbbb"},
        {"%4 and %0", "%4 and %0"},
        {"100 % of %", "100 % of %"},
        {"%", "%"},
        {"%%1", "%a"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::Filled(c.pattern, values), c.filled) << c.pattern;
    // Without values even "%1" is ordinary text.
    EXPECT_EQ(core::Filled("%1.", {}), "%1.");
}

TEST(BoxDescriptions, HaveOneDefaultButtonAndOneThatAnswersEscape)
{
    for (const core::BoxDescription *box :
         {&core::MessageBoxDescription, &core::StopBoxDescription, &core::CloseQuestionDescription,
          &core::SaveFailedBoxDescription, &core::PrintFailedBoxDescription,
          &core::CopyRefusedBoxDescription}) {
        SCOPED_TRACE(std::string(box->name));
        int defaults = 0;
        int escapes = 0;
        for (const core::ButtonDescription &button : box->buttons) {
            // A bool adds 0 or 1, so the sums count the buttons with each property.
            defaults += button.isDefault;
            escapes += button.answersEscape;
        }
        // The two counts are separate, so one button may serve both purposes, as the single button
        // of a box has to.
        EXPECT_EQ(defaults, 1);
        EXPECT_EQ(escapes, 1);
    }
}

TEST(AccessKeys, AreMarkedByAnAmpersand)
{
    struct Case {
        std::string_view caption;
        std::string_view shown;
        // Counts in the caption as shown, without the marking ampersands, and is npos when there
        // is no access key.
        std::size_t key;
    };
    // clang-format off
    const Case cases[] = {
        // caption    shown     access key at
        {"&Yes",      "Yes",    0},
        {"&No",       "No",     0},
        {"Ne&xt",     "Next",   2},
        {"OK",        "OK",     std::string::npos},
        {"A && B",    "A & B",  std::string::npos},
        {"&&&Save",   "&Save",  1},
        {"End&",      "End&",   std::string::npos},
        {"",          "",       std::string::npos},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The caption is scanned from the left: "&&" stands for one shown ampersand, and a single
        // one marks the character after it. "&&&Save" therefore shows "&Save" with the key at 1,
        // behind the shown ampersand, and a lone one at the end stays as text.
        SCOPED_TRACE(std::string(c.caption));
        EXPECT_EQ(core::CaptionWithoutAccessKey(c.caption), c.shown);
        EXPECT_EQ(core::AccessKeyIndex(c.caption), c.key);
    }
}

// The contrast of two colours as the accessibility guidelines measure it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, the lighter over the darker.
double Contrast(core::Color a, core::Color b)
{
    const auto luminance = [](core::Color rgb) {
        // Undoes the sRGB curve of one channel: a straight line for dark values, a power for the
        // rest.
        const auto linear = [](unsigned channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        // The channels lie as 0xRRGGBB and the weights add up to 1, so white has luminance 1,
        // black 0, and their contrast is 1.05 / 0.05 = 21. For the grey 0x767676 each channel
        // gives about 0.181, which against white makes 1.05 / 0.231 = 4.54.
        return 0.2126 * linear((rgb >> 16) & 0xFFu) + 0.7152 * linear((rgb >> 8) & 0xFFu) +
               0.0722 * linear(rgb & 0xFFu);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger value for the top makes the order of the arguments irrelevant and the
    // result at least 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, IsMeasuredAsTheAccessibilityGuidelinesDo)
{
    struct Case {
        core::Color text, background;
        double contrast;
    };
    // clang-format off
    const Case cases[] = {
        // text                 background             contrast
        {core::colors::Black,   core::colors::White,   21.0},
        {core::colors::White,   core::colors::White,   1.0},
        {core::colors::White,   0x308CC6,              3.69}, // Fusion's highlight
        {core::colors::Red,     core::colors::Silver,  2.20}, // the title's designed colours
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.background);
        // The expected values carry two decimals, so half a unit of the last one is allowed.
        EXPECT_NEAR(Contrast(c.text, c.background), c.contrast, 0.005);
        EXPECT_DOUBLE_EQ(Contrast(c.text, c.background), Contrast(c.background, c.text));
    }
}

TEST(Look, MenusHighlightTheirCurrentItemWithTextOfAtLeast4_5To1)
{
    // 4.5 is the least contrast the guidelines accept for text of normal size, so a change to
    // either colour has to keep the pair above it.
    EXPECT_GE(Contrast(core::Look.highlightedText, core::Look.highlight), 4.5);
    // The text of the windows, black on their face.
    EXPECT_GE(Contrast(core::colors::Black, core::Look.window), 4.5);
    // The guidelines' own example of the least contrast that text may have.
    EXPECT_NEAR(Contrast(0x767676, core::colors::White), 4.54, 0.01);
    // Fusion's own highlight does not reach it.
    EXPECT_LT(Contrast(core::colors::White, 0x308CC6), 4.5);
}

} // namespace
