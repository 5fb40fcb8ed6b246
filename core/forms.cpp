/*
 * Defines the contents of the windows, message boxes and notices as constant tables, plus the
 * functions that search those tables and prepare their texts. The arrays in the unnamed namespace
 * hold the rows, and the exported descriptions point to them through spans and string views, so an
 * array stands before the description that uses it and must last for the whole run. Texts with
 * numbered places go through Filled when their values are known. Captions with an access key are
 * read by two functions that must apply the same rules for "&", one giving the shown text and the
 * other the key's place in it.
 */
#include "core/forms.h"

#include <algorithm>

// The tables name only what differs from a member's default. g++ 12 warns about every member that
// a designated initializer leaves out, although the language gives it its default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace core {

namespace {

using enum ControlKind;

// Sizes that differ from the window's own font. A row without a font keeps pixel size 0 and so
// takes the window's font, 11 pixels in both windows here; Label7, Label11 and Label12 rely on
// that.
constexpr FormFont Px13{13};
constexpr FormFont Px13Bold{13, true};
constexpr FormFont Px16{16};

// clang-format off

// The main window's controls in creation order. Client coordinates at 96 dpi.
constexpr ControlDescription Form1Controls[] = {
    {.name = "Label1", .kind = Label, .left = 8, .top = 75, .width = 57, .height = 16,
     .text = "Zadejte a", .font = Px13, .focusControl = "Edit1"},
    {.name = "Label2", .kind = Label, .left = 8, .top = 115, .width = 58, .height = 16,
     .text = "Zadejte T", .font = Px13, .focusControl = "Edit2"},
    {.name = "Label4", .kind = Label, .left = 312, .top = 8, .width = 298, .height = 20,
     .text = "Graf funkce y=a*sin(om*t+fi), om=2*pi/T.", .font = Px16,
     .color = Fixed(colors::Red), .background = Fixed(colors::Silver)},
    {.name = "obrazek", .kind = Image, .left = 152, .top = 72, .width = 625, .height = 433,
     .accessibleName = "Obrázek s grafy", .enabled = false},
    {.name = "Label6", .kind = Label, .left = 8, .top = 195, .width = 28, .height = 16,
     .text = "tmax", .font = Px13, .focusControl = "Edit5"},
    {.name = "Label3", .kind = Label, .left = 8, .top = 155, .width = 55, .height = 16,
     .text = "Zadejte fi", .font = Px13, .focusControl = "Edit3"},
    {.name = "Label5", .kind = Label, .left = 126, .top = 155, .width = 20, .height = 16,
     .text = "*pi", .font = Px13Bold},
    {.name = "Label8", .kind = Label, .left = 128, .top = 115, .width = 9, .height = 16,
     .text = "s", .font = Px13Bold},
    {.name = "Label9", .kind = Label, .left = 128, .top = 195, .width = 9, .height = 16,
     .text = "s", .font = Px13Bold},
    {.name = "Label10", .kind = Label, .left = 128, .top = 75, .width = 5, .height = 17,
     .text = "j", .font = Px13Bold},
    {.name = "Label7", .kind = Label, .left = 152, .top = 32, .width = 622, .height = 13,
     .text = "Je možno modelovat grafy výše popsané funkce. Amplituda a>=1, aby se dobře "
             "vykreslovalo měřítko na ose y. Toho lze dosáhnout "},
    {.name = "Label11", .kind = Label, .left = 136, .top = 48, .width = 3, .height = 13},
    {.name = "Label12", .kind = Label, .left = 155, .top = 48, .width = 555, .height = 13,
     .text = "pomocí vhodně  zvolených jednotek - j. Fázový posun fi je nutno zadávat jako "
             "násobky pi - je to kvůli lepší představě."},
    {.name = "Edit1", .kind = Edit, .left = 80, .top = 72, .width = 41, .height = 24,
     .text = "2.5", .font = Px13, .tabOrder = 0,
     .accessibleDescription = "Amplituda a, jednotka j",
     .wrongInputMessage = "Chybně zadaný údaj a"},
    {.name = "Edit2", .kind = Edit, .left = 80, .top = 112, .width = 41, .height = 24,
     .text = "3", .font = Px13, .tabOrder = 1,
     .accessibleDescription = "Perioda T, jednotka s (sekundy)",
     .wrongInputMessage = "Chybně zadaný údaj T"},
    {.name = "Button1", .kind = Button, .left = 8, .top = 280, .width = 73, .height = 33,
     .text = "Kreslení", .font = Px13Bold, .tabOrder = 2},
    {.name = "Button2", .kind = Button, .left = 8, .top = 376, .width = 113, .height = 33,
     .text = "Nové zadání fi", .font = Px13Bold, .tabOrder = 3},
    {.name = "Button3", .kind = Button, .left = 8, .top = 472, .width = 65, .height = 33,
     .text = "Konec", .font = Px13Bold, .tabOrder = 4},
    {.name = "Edit5", .kind = Edit, .left = 80, .top = 192, .width = 41, .height = 24,
     .text = "5", .font = Px13, .tabOrder = 5,
     .accessibleDescription = "Konec časové osy tmax, jednotka s (sekundy)",
     .wrongInputMessage = "Chybně zadaný údaj tmax"},
    {.name = "Button4", .kind = Button, .left = 8, .top = 424, .width = 73, .height = 33,
     .text = "Mazání", .font = Px13Bold, .tabOrder = 6},
    {.name = "Edit3", .kind = Edit, .left = 80, .top = 152, .width = 41, .height = 24,
     .text = "1", .font = Px13, .tabOrder = 7,
     .accessibleDescription = "Počáteční fáze fi, jednotka násobky pi",
     .wrongInputMessage = "Chybně zadaný údaj fi"},
    {.name = "Button5", .kind = Button, .left = 8, .top = 328, .width = 113, .height = 33,
     .text = "Nové zadání T", .font = Px13Bold, .tabOrder = 8},
};

// The item has no shortcut, so its key text stays empty.
constexpr MenuItemDescription Form1Menu[] = {
    {.name = "Oprogramu1", .caption = "O programu"},
};

// The save item's caption and its Ctrl+S are quoted word for word in CopyRefusedBoxDescription, so
// a change here must be made there too.
constexpr MenuItemDescription PictureMenu[] = {
    {.name = "Kopirovatobrazek1", .caption = "Kopírovat obrázek"},
    {.name = "Ulozitobrazekjako1", .caption = "Uložit obrázek jako…", .shortcut = "Ctrl+S"},
    {.name = "Vytisknout1", .caption = "Vytisknout…", .shortcut = "Ctrl+P"},
    {.name = "Prochazetgraf1", .caption = "Procházet graf", .shortcut = "Alt+G"},
    {.name = "Prehratgraf1", .caption = "Přehrát graf"},
};

// The about window's text, line by line; the blanks at the start and the end of a line are part
// of it.
constexpr std::string_view AboutLines[] = {
    "     Program vykresluje grafy goniometrické funkce sinus v závislosti na velikosti",
    "amplitudy, periodě a počáteční fázi, tak, jak je to používáno v řadě situací ve fyzice..  ",
    "     Volíme amplitudu, počáteční fázi, periodu. Do téhož obrázku je možno nakreslit několik",
    "barevně odlišených grafů (max. 10 barevně rozlišených, další graf by už měl barvu jako ten",
    "poslední. Měřítko na ose y se volí automaticky podle hodnoty a - je zde ale omezení, aby ",
    "a>=1, čehož lze dosáhnout vhodnou volbou jednotek. Pro lepší zviditelnění stupnic na osách",
    "x, y při větším počtu grafů v jednom obrázku je zde místo stupnice zakreslen rastr - 1 dílek ",
    "na ose x odpovídá 1 sekundě, 1 dílek na ose y odpovídá 1 jednotce j.",
    "",
    "Volby:",
    "",
    "Kreslení - po zadání všech údajů se vykreslí graf.",
    "Nové zadání T- volíme pouze jinou hodnotu T, při této volbě nelze volit jiné meze na osách,",
    "                       pak volba Kreslení .",
    "Nové zadání fi- volíme pouze jinou hodnotu fi, při této volbě nelze volit jiné meze na osách,",
    "                       pak volba Kreslení .",
    "Mazání - možno začít vše od začátku včetně jiných mezí na osách, po zadání údajů stiskněte ",
    "              tlačítko Kreslení.",
    "Konec - ukončení aplikace.",
    "",
    "",
};

// Button1 is also a name in the main window. That is no clash, because FormDescription::Find
// searches the controls of one window only. Neither row names a font, so both use the window's.
constexpr ControlDescription Form2Controls[] = {
    {.name = "Memo1", .kind = Memo, .left = 4, .top = 8, .width = 455, .height = 289,
     .tabOrder = 0, .accessibleName = "O programu", .lines = AboutLines},
    {.name = "Button1", .kind = Button, .left = 392, .top = 312, .width = 65, .height = 25,
     .text = "Konec", .tabOrder = 1},
};

// The platform's own dialog texts are English.
constexpr ButtonDescription OkButton[] = {
    {.name = "OK", .caption = "OK", .isDefault = true, .answersEscape = true, .language = "en"},
};
// Enter and Escape give different answers here, while the single button of OkButton takes both.
// The "&" makes the first letter the access key: AccessKeyIndex("&Yes") is 0 and the shown caption
// is "Yes".
constexpr ButtonDescription YesNoButtons[] = {
    {.name = "Yes", .caption = "&Yes", .isDefault = true, .language = "en"},
    {.name = "No", .caption = "&No", .answersEscape = true, .language = "en"},
};

// clang-format on

} // namespace

// The order of the rows in the control table decides the painting order, while keyboard movement
// follows each row's tabOrder. The two can be changed independently. Neither follows the places on
// the screen: Edit3 stands above Edit5 but comes after it, at 7 against 5.
const FormDescription Form1Description = {
    .name = "Form1",
    .className = "TForm1",
    .caption = "Kmitavka",
    .left = 2,
    .top = 6,
    .width = 797,
    .height = 566,
    .color = Themed(ThemeColor::Menu),
    .menuName = "MainMenu1",
    .menuAccessibleName = "Nabídka",
    .menu = Form1Menu,
    .pictureMenuName = "PopupMenu1",
    .pictureMenu = PictureMenu,
    .controls = Form1Controls,
};

// The menu names and spans are left at their empty defaults, which is how a window without a menu
// bar or picture menu is described.
const FormDescription Form2Description = {
    .name = "Form2",
    .className = "TForm2",
    .caption = "Form2",
    .left = 163,
    .top = 74,
    .width = 474,
    .height = 379,
    .color = Themed(ThemeColor::ButtonFace),
    .controls = Form2Controls,
};

// Has no text of its own, because the wrongInputMessage of the field concerned is supplied when
// the box is shown.
const BoxDescription MessageBoxDescription = {
    .name = "messageBox",
    .buttons = OkButton,
};

// The pattern adds the full stop, so "Floating point overflow" becomes "Floating point overflow."
// The messages in FaultMessages must therefore not end with one.
const BoxDescription StopBoxDescription = {
    .name = "stopBox",
    .text = "%1.",
    .textLanguage = "en",
    .icon = BoxIcon::Stop,
    .buttons = OkButton,
};

// Only the caption is marked as English. The question itself is Czech, so textLanguage stays
// empty.
const BoxDescription CloseQuestionDescription = {
    .name = "confirmBox",
    .caption = "Confirm",
    .captionLanguage = "en",
    .text = "Opravdu chcete skončit?",
    .icon = BoxIcon::Question,
    .buttons = YesNoButtons,
};

// The second line is a whole sentence from SaveFailureText that brings its own full stop, so the
// pattern has none after %2.
const BoxDescription SaveFailedBoxDescription = {
    .name = "saveFailedBox",
    .text = "Obrázek se nepodařilo uložit do souboru „%1“.\n%2",
    .icon = BoxIcon::Stop,
    .buttons = OkButton,
};

// Gives a view of a string literal, so the result stays valid for the whole run and the caller has
// nothing to keep alive.
std::string_view SaveFailureText(SaveFailure cause)
{
    // There is no default label, so a compiler that checks switches over enumerations can report a
    // newly added cause that has no case.
    switch (cause) {
    case SaveFailure::NoPermission: return "Do této složky nemáte oprávnění zapisovat.";
    case SaveFailure::DiskFull: return "Na disku není dost místa.";
    case SaveFailure::MissingFolder: return "Složka, do které se měl soubor uložit, neexistuje.";
    case SaveFailure::NameTooLong: return "Název souboru je příliš dlouhý.";
    case SaveFailure::Other: break;
    }
    // Reached for Other, and also for a value that matches no enumerator, so the function returns
    // a usable sentence for whatever it is given.
    return "Při zápisu souboru došlo k chybě.";
}

const BoxDescription PrintFailedBoxDescription = {
    .name = "printFailedBox",
    .text = "Obrázek se nepodařilo vytisknout.",
    .icon = BoxIcon::Stop,
    .buttons = OkButton,
};

// Names the picture menu's save command and its key as the way round the refusal; both must match
// the row in PictureMenu.
const BoxDescription CopyRefusedBoxDescription = {
    .name = "copyRefusedBox",
    .text = "Prohlížeč nedovolil zkopírovat obrázek do schránky.\n"
            "Obrázek můžete uložit volbou „Uložit obrázek jako…“ (Ctrl+S).",
    .buttons = OkButton,
};

// The suggested name carries the same extension as the filter, so the two change together.
const PictureFileDescription PictureFile = {
    .dialogCaption = "Uložit obrázek jako",
    .filter = "Obrázek PNG (*.png)",
    .fileName = "kmitavka.png",
    .descriptionKey = "Description",
    .descriptionLanguage = "cs",
    .translatedDescriptionKey = "Popis",
};

// Written without a final full stop, since StopBoxDescription adds it.
const FaultDescription FaultMessages = {
    .overflow = "Floating point overflow",
    .zeroDivide = "Floating point division by zero",
    .invalid = "Invalid floating point operation",
};

// Each row is a colour followed by its name, by position. A colour missing from this table is
// meant to be called by the `other` text of ColorNames.
constexpr ColorNameDescription GraphColorNames[] = {
    {colors::Black, "černá"},    {colors::Red, "červená"},      {colors::Green, "zelená"},
    {colors::Blue, "modrá"},     {colors::Yellow, "žlutá"},     {colors::Gray, "šedá"},
    {colors::Purple, "fialová"}, {colors::Maroon, "kaštanová"}, {colors::Fuchsia, "purpurová"},
    {colors::White, "bílá"},
};

const ColorNamesDescription ColorNames = {
    .names = GraphColorNames,
    .other = "jiná",
};

// Czech needs three forms for the count of earlier graphs: one, two to four, and five or more. The
// number nine is written out in all three sentences, so they hold only while nine graphs are
// described: with 12 graphs, 3 are earlier and fewEarlier applies. The form for one has no place,
// as its number is in the words. The two graph sentences use the same places %1 to %6, so one list
// of values can fill either.
const PictureDescriptionTexts PictureDescriptionWords = {
    .empty = "Obrázek je prázdný, není v něm nakreslen žádný graf.",
    .opening = "Grafy funkce y=a*sin(om*t+fi*pi): vodorovně osa t v sekundách, svisle osa y "
               "v jednotkách j, tečkovaná mřížka po 1 sekundě a 1 jednotce. Počet grafů: %1.",
    .oneEarlier = "První graf není popsán jednotlivě; následuje popis posledních devíti.",
    .fewEarlier = "První %1 grafy nejsou popsány jednotlivě; následuje popis posledních devíti.",
    .manyEarlier = "Prvních %1 grafů není popsáno jednotlivě; následuje popis posledních devíti.",
    .graph = "Graf %1: barva %2, a = %3 j, T = %4 s, fi = %5 (v násobcích pi), tmax = %6 s.",
    .interruptedGraph = "Graf %1: barva %2, a = %3 j, T = %4 s, fi = %5 (v násobcích pi), "
                        "tmax = %6 s, kreslení přerušila chyba.",
    .longText = "%1… (celkem %2 znaků)",
    .separator = " ",
};

// With the values 1, "černá", 0 and 0, and the kinds start and crossing, the parts join to "Graf 1
// (černá): t = 0 s, y = 0 j, začátek, průchod nulou".
const TraceDescription TracePointWords = {
    .point = "Graf %1 (%2): t = %3 s, y = %4 j",
    .kindSeparator = ", ",
    .start = "začátek",
    .end = "konec",
    .maximum = "maximum",
    .minimum = "minimum",
    .crossing = "průchod nulou",
};

// Each action has exactly one key. The summary in Tracing.keysHelp is written by hand, so a
// changed key must be changed there as well. The names here keep Qt's spelling ("PgDown"), while
// the summary is free to use another ("PgDn").
constexpr TraceKeyDescription TraceKeys[] = {
    {"Left", TraceAction::ColumnLeft},
    {"Right", TraceAction::ColumnRight},
    {"Shift+Left", TraceAction::SecondLeft},
    {"Shift+Right", TraceAction::SecondRight},
    {"Home", TraceAction::Start},
    {"End", TraceAction::End},
    {"PgUp", TraceAction::PreviousPoint},
    {"PgDown", TraceAction::NextPoint},
    {"Up", TraceAction::PreviousGraph},
    {"Down", TraceAction::NextGraph},
    {"Space", TraceAction::PlayGraph},
    {"Esc", TraceAction::Leave},
};

const TraceModeDescription Tracing = {
    .keys = TraceKeys,
    .keysHelp = "←→ sloupec, Shift+←→ sekunda, Home/End začátek/konec, PgUp/PgDn bod, ↑↓ graf, "
                "mezerník přehrát, Esc konec",
    .pictureName = "Procházení grafu",
    .nothingDrawn = "Není nakreslen žádný graf",
    .noSound = "Zvuk nelze přehrát: není k dispozici žádné zvukové zařízení.",
    .cursorColor = 0x008B8B,
};

// Has no button, because starting the program again from the page would itself need a script.
const NoticeDescription NoScriptNotice = {
    .name = "noScript",
    .text = "Kmitavka potřebuje JavaScript. Povolte ho v nastavení prohlížeče a načtěte stránku "
            "znovu.",
};

const NoticeDescription EndedNotice = {
    .name = "ended",
    .text = "Program Kmitavka byl ukončen.",
    .button = "Spustit znovu",
};

const NoticeDescription LoadFailedNotice = {
    .name = "loadFailed",
    .text = "Program Kmitavka se nepodařilo načíst celý. Připojte počítač k síti a načtěte stránku "
            "znovu.",
    .button = "Načíst znovu",
};

// Compares whole names, case included, and gives the first match. The pointer leads into the
// constant table, not to a copy, so it outlives the call and must not be deleted.
const ControlDescription *FormDescription::Find(std::string_view controlName) const
{
    const auto found =
        std::find_if(controls.begin(), controls.end(),
                     [&](const ControlDescription &c) { return c.name == controlName; });
    return found == controls.end() ? nullptr : &*found;
}

// Collects pointers to the rows with a tabOrder of 0 or more and sorts those, leaving the table in
// its painting order. A window without tab stops gives an empty vector.
std::vector<const ControlDescription *> FormDescription::TabOrder() const
{
    std::vector<const ControlDescription *> stops;
    for (const ControlDescription &control : controls)
        if (control.tabOrder >= 0)
            stops.push_back(&control);
    // std::sort does not keep the order of equal elements, so two controls of one window must not
    // share a tabOrder. Gaps in the numbering do no harm.
    std::sort(stops.begin(), stops.end(),
              [](const ControlDescription *l, const ControlDescription *r) {
                  return l->tabOrder < r->tabOrder;
              });
    return stops;
}

// Works in a single pass over the pattern and never scans an inserted value again. A file name
// that itself contains "%2" therefore appears as it is and is not replaced by the failure's
// reason.
std::string Filled(std::string_view pattern, std::span<const std::string> values)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // At the last character the zero stands in for the missing one, so a final "%" is copied
        // as ordinary text without reading past the end.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // The digit's range is tested before the subtraction, so the index runs from 0 to 8. Only
        // one digit counts: "%10" is place 1 followed by "0". "%0", or a place beyond the given
        // values, fails the test and is copied unchanged.
        const bool place = pattern[i] == '%' && next >= '1' && next <= '9' &&
                           static_cast<std::size_t>(next - '1') < values.size();
        if (place) {
            text += values[static_cast<std::size_t>(next - '1')];
            // Steps over the digit; without this it would be printed after the value.
            ++i;
        } else {
            // Copying byte by byte keeps UTF-8 intact, as "%" never occurs inside a multi-byte
            // character.
            text += pattern[i];
        }
    }
    return text;
}

// Drops an "&" and copies whatever follows it without a second look, so "A&&B" gives "A&B" and the
// second "&" is not taken for a marker.
std::string CaptionWithoutAccessKey(std::string_view caption)
{
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // An "&" at the very end has nothing to mark and stays in the shown text.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// Counts along the text that CaptionWithoutAccessKey would give, so the rules for "&&" and a final
// "&" must stay the same in both. For "Save && &Quit" the shown text is "Save & Quit" and the
// result is 7, the place of "Q". The index counts bytes, so a two-byte letter before the key adds
// 2.
std::size_t AccessKeyIndex(std::string_view caption)
{
    std::size_t shown = 0;
    for (std::size_t i = 0; i < caption.size(); ++i, ++shown) {
        // An ordinary character, or a final "&", takes one place in the shown text, which the loop
        // header counts.
        if (caption[i] != '&' || i + 1 == caption.size())
            continue;
        ++i;
        // Anything but a second "&" is the access key, and the first one found wins. For "&&" the
        // loop goes on, having used two characters of the caption for one shown.
        if (caption[i] != '&')
            return shown;
    }
    return std::string::npos;
}

} // namespace core
