#!/usr/bin/env python3
"""Writes the page's windows into the page's template (web/index.html) from their description,
the JSON that web/describe.cpp writes of core/forms.h.

The template holds the page's own frame (head, styles, icons, scripts); these places of it are
filled (templates.py):
  {{Form1.caption}}, {{Form2.caption}}        a window's caption
  {{Form1.menuAccessibleName}}                what assistive technology calls the menu bar
  {{Form1.menu}}                              the menu bar's items
  {{Form1.pictureMenu}}                       the picture's context menu, hidden until it opens
  {{Form1.controls}}, {{Form2.controls}}      a window's controls at their designed places
  {{Form2.closeBox}}                          the about window's caption close box
  {{messageBox.caption}}, {{confirmBox.caption}}, {{confirmBox.text}}
  {{messageBox.buttons}}, {{confirmBox.buttons}}
                                              a box's buttons, each with its answer and keys:
                                              data-default (answers Enter, has the focus at
                                              first), data-escape (answers Esc), the access key
                                              with Alt in aria-keyshortcuts
  {{stopBox.textLanguage}}                    the language of the stop box's messages
  {{noScript.text}}, {{ended.text}}, {{ended.button}}, {{loadFailed.text}}, {{loadFailed.button}}
                                              the page's notices
  {{summary}}                                 what the program does, in one line
  {{look.window}}, {{look.highlight}}, {{look.highlightedText}}   the colours of the look
Texts in the platform's English rather than the page's Czech are marked with lang="en". On the
page the tab order is the order of the markup, so the controls are written with the tab stops in
tab order, each after the labels that name it; the controls that are no tab stop and name no field
come first, in their creation order. The elements' ids are the description's.

Usage: make_page.py DESCRIPTION.json TEMPLATE.html OUTPUT.html
"""
import json
import os
import sys

from templates import fill


def escaped(text):
    return (text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;'))


def attribute(name, value):
    return f' {name}="{escaped(value)}"' if value else ''


def in_language(markup, language):
    """Markup in a language other than the page's, marked as such."""
    return f'<span lang="{escaped(language)}">{markup}</span>' if language else markup


def style(control):
    """Place, size, font and fixed colours."""
    text = (f"left:{control['left']}px;top:{control['top']}px;"
            f"width:{control['width']}px;height:{control['height']}px")
    if control['kind'] != 'Image':
        font = control['font']
        text += f";font-size:{font['pixelSize']}px;font-weight:{'bold' if font['bold'] else 'normal'}"
    if control['color']['theme'] == 'Fixed':
        text += ';color:' + control['color']['rgb']
    if control['kind'] == 'Label' and control['background']['theme'] == 'Fixed':
        text += ';background:' + control['background']['rgb']
    return text


def control_markup(form, control):
    id_ = control['id']
    placed = f' style="{style(control)}"'
    described = (attribute('aria-label', control['accessibleName']) +
                 attribute('aria-description', control['accessibleDescription']))
    kind = control['kind']
    text = escaped(control['text'])
    if kind == 'Label':
        if control['focusControl']:
            field = next(c for c in form['controls'] if c['name'] == control['focusControl'])
            return f'<label id="{id_}" class="label" for="{field["id"]}"{placed}>{text}</label>'
        return f'<div id="{id_}" class="label"{placed}>{text}</div>'
    if kind == 'Edit':
        return (f'<input id="{id_}" class="edit" type="text" value="{text}" autocomplete="off" '
                f'spellcheck="false"{described}{placed}>')
    if kind == 'Button':
        return f'<button id="{id_}" class="button"{described}{placed}>{text}</button>'
    if kind == 'Image':
        return (f'<canvas id="{id_}" class="picture" role="img"{described} '
                f'aria-describedby="{id_}-popis" width="{control["width"]}" '
                f'height="{control["height"]}"{placed}></canvas>')
    if kind == 'Memo':
        lines = '\n'.join(escaped(line) for line in control['lines'])
        return f'<textarea id="{id_}" class="memo" spellcheck="false"{described}{placed}>{lines}</textarea>'
    sys.exit(f'make_page: a control of the unknown kind {kind}')


def controls_markup(form, indent):
    controls = form['controls']
    order = [c for c in controls if c['tabOrder'] < 0 and not c['focusControl']]
    for stop in sorted((c for c in controls if c['tabOrder'] >= 0), key=lambda c: c['tabOrder']):
        order += [c for c in controls if c['focusControl'] == stop['name']]
        order.append(stop)
    return ('\n' + indent).join(control_markup(form, c) for c in order)


def caption_markup(button):
    """A button's caption with its access key underlined."""
    shown, key = button['shown'], button['accessKeyIndex']
    if key < 0:
        return escaped(shown)
    return escaped(shown[:key]) + '<u>' + escaped(shown[key]) + '</u>' + escaped(shown[key + 1:])


def buttons_markup(box, indent):
    markup = []
    for button in box['buttons']:
        key = button['accessKeyIndex']
        shortcut = f' aria-keyshortcuts="Alt+{escaped(button["shown"][key])}"' if key >= 0 else ''
        keys = (' data-default' if button['isDefault'] else '') + (
            ' data-escape' if button['answersEscape'] else '')
        markup.append(f'<button id="{button["id"]}" class="button small"'
                      f'{attribute("lang", button["language"])}{shortcut}'
                      f'{attribute("data-answer", button["name"].lower())}{keys}>'
                      f'{caption_markup(button)}</button>')
    return ('\n' + indent).join(markup)


def menu_markup(form):
    return ''.join(f'<button id="{item["name"]}" class="menuitem" role="menuitem" tabindex="-1">'
                   f'{escaped(item["caption"])}</button>' for item in form['menu'])


def key_shortcut(shortcut):
    """"Ctrl+S" as aria-keyshortcuts names it: "Control+S"."""
    return 'Control+' + shortcut[len('Ctrl+'):] if shortcut.startswith('Ctrl+') else shortcut


def picture_menu_markup(description, form, indent):
    """The picture's context menu, named after the picture, with what its items need: each item
    with its shortcut beside its caption (for the eyes: aria-keyshortcuts tells it), the file name
    of a saved picture, the key of the PNG text with the picture's description (with the text's
    language and the key in that language), and the message of a refused clipboard."""
    label = ''
    for control in form['controls']:
        if control['kind'] == 'Image':
            label = control['accessibleName']
    picture_file = description['pictureFile']
    refused = next(b for b in description['boxes'] if b['name'] == 'copyRefusedBox')
    markup = (f'<div id="{form["pictureMenuName"]}" class="popupmenu" role="menu"'
              f'{attribute("aria-label", label)}'
              f'{attribute("data-file-name", picture_file["fileName"])}'
              f'{attribute("data-description-key", picture_file["descriptionKey"])}'
              f'{attribute("data-description-language", picture_file["descriptionLanguage"])}'
              f'{attribute("data-translated-description-key", picture_file["translatedDescriptionKey"])}'
              f'{attribute("data-copy-refused", refused["text"])} hidden>')
    for item in form['pictureMenu']:
        shortcut = item['shortcut']
        shown = (f'<span class="shortcut" aria-hidden="true">{escaped(shortcut)}</span>'
                 if shortcut else '')
        markup += (f'\n{indent}  <button id="{item["name"]}" class="popupitem" role="menuitem" '
                   f'tabindex="-1"{attribute("aria-keyshortcuts", key_shortcut(shortcut))}>'
                   f'<span>{escaped(item["caption"])}</span>{shown}</button>')
    return markup + f'\n{indent}</div>'


def box_caption(box):
    return in_language(escaped(box['caption']), box['captionLanguage'])


def close_box_markup(description, form):
    """The caption's close box: no tab stop (the window's frame is not its client area), named
    as the platform names it."""
    close = description['closeBox']
    return (f'<button id="{form["name"]}-close" class="close-box" type="button" tabindex="-1"'
            f'{attribute("aria-label", close["text"])}{attribute("lang", close["language"])}>'
            f'{escaped(description["closeBoxGlyph"])}</button>')


def places(description):
    forms = {f['name']: f for f in description['forms']}
    boxes = {b['name']: b for b in description['boxes']}
    notices = {n['name']: n for n in description['notices']}
    form1, form2 = forms['Form1'], forms['Form2']
    look = description['look']
    return {
        'Form1.caption': escaped(form1['caption']),
        'Form2.caption': escaped(form2['caption']),
        'Form1.menuAccessibleName': escaped(form1['menuAccessibleName']),
        'Form1.menu': menu_markup(form1),
        'Form1.pictureMenu': lambda indent: picture_menu_markup(description, form1, indent),
        'Form2.closeBox': close_box_markup(description, form2),
        'Form1.controls': lambda indent: controls_markup(form1, indent),
        'Form2.controls': lambda indent: controls_markup(form2, indent),
        'messageBox.caption': box_caption(boxes['messageBox']),
        'confirmBox.caption': box_caption(boxes['confirmBox']),
        'confirmBox.text': escaped(boxes['confirmBox']['text']),
        'messageBox.buttons': lambda indent: buttons_markup(boxes['messageBox'], indent),
        'confirmBox.buttons': lambda indent: buttons_markup(boxes['confirmBox'], indent),
        'stopBox.textLanguage': escaped(boxes['stopBox']['textLanguage']),
        'noScript.text': escaped(notices['noScript']['text']),
        'ended.text': escaped(notices['ended']['text']),
        'ended.button': escaped(notices['ended']['button']),
        'loadFailed.text': escaped(notices['loadFailed']['text']),
        'loadFailed.button': escaped(notices['loadFailed']['button']),
        'summary': escaped(description['summary']),
        'look.window': look['window'],
        'look.highlight': look['highlight'],
        'look.highlightedText': look['highlightedText'],
    }


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    description_path, template_path, out_path = argv[1:]
    with open(description_path, encoding='utf-8') as f:
        description = json.load(f)
    with open(template_path, encoding='utf-8') as f:
        template = f.read()
    page = fill(template, places(description), os.path.basename(template_path))
    with open(out_path, 'w', encoding='utf-8', newline='') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv)
