// The main window's controls: the four fields, the tab order, the menu bar and the labels.
import { $ } from './dom.js';
import { fieldText, holdLongTexts, selectWhole, setFieldText } from './longtext.js';

export const form1 = $('Form1');
export const menuItem = $('Oprogramu1');
// The fields in the order the binding numbers them.
export const fields = [$('Edit1'), $('Edit2'), $('Edit3'), $('Edit5')];
// The window's tab stops: the page lists them in tab order.
const tabOrder = [...$('client').querySelectorAll('input, button')];

// The control of the window that last had the focus (the menu bar is none): where the focus goes
// back to from the menu bar and after the about window.
let lastControl = fields[0];
export const lastFocusedControl = () => lastControl;
function followFocus() {
  $('client').addEventListener('focusin', (event) => {
    if (tabOrder.includes(event.target)) lastControl = event.target;
  });
  // A button takes the focus when it is pressed with the mouse, as on the desktop (some browsers
  // leave it where it was), so that the focus is on "Konec" while its question is open.
  for (const control of tabOrder) {
    if (control.tagName !== 'BUTTON') continue;
    control.addEventListener('mousedown', (event) => {
      if (event.button === 0) control.focus();
    });
  }
}

// The fields as the shared commands see them (through the binding).
export const fieldsView = {
  fieldText: (index) => fieldText(fields[index]),
  setFieldText: (index, text) => setFieldText(fields[index], text),
  setReadOnly: (index, readOnly) => { fields[index].readOnly = readOnly; },
  // Moving the focus selects the whole text, also when the field had the focus already.
  focusField: (index) => {
    fields[index].focus();
    selectWhole(fields[index]);
  },
};

// A field selects its whole text whenever it gets the focus: by Tab, by a click or from a
// command. The click that brings the focus leaves the whole text selected.
function selectOnEntry() {
  for (const field of fields) {
    field.addEventListener('focus', () => selectWhole(field));
    field.addEventListener('mousedown', (event) => {
      if (document.activeElement !== field && event.button === 0) {
        event.preventDefault();
        field.focus();
      }
    });
  }
}

// Tab walks the designed order and wraps around, inside the window.
function walkTabOrder() {
  form1.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    const at = tabOrder.indexOf(document.activeElement);
    if (at < 0 && document.activeElement !== menuItem) return;
    event.preventDefault();
    const step = event.shiftKey ? tabOrder.length - 1 : 1;
    tabOrder[((at < 0 ? 0 : at) + step) % tabOrder.length].focus();
  });
}

// The menu bar: F10 or Alt alone reach "O programu"; Enter or Space choose it, Esc goes back.
// Keys reach it only while no dialog is open.
function useMenuBar(dialogOpen) {
  let altAlone = false;
  const enterMenu = () => menuItem.focus();
  const leaveMenu = () => lastControl.focus();
  // A click on the menu bar leaves the focus in the window, as on the desktop.
  menuItem.addEventListener('mousedown', (event) => event.preventDefault());
  document.addEventListener('keydown', (event) => {
    altAlone = event.key === 'Alt' && !event.ctrlKey && !event.shiftKey;
    if (dialogOpen()) return;
    if (event.key === 'F10' && !event.altKey && !event.ctrlKey && !event.shiftKey) {
      event.preventDefault();
      enterMenu();
    } else if (event.key === 'Escape' && document.activeElement === menuItem) {
      event.preventDefault();
      leaveMenu();
    }
  });
  document.addEventListener('keyup', (event) => {
    if (event.key === 'Alt' && altAlone && !dialogOpen()) {
      event.preventDefault();
      if (document.activeElement === menuItem) leaveMenu();
      else enterMenu();
    }
    altAlone = false;
  });
}

export function setUpWindow(dialogOpen) {
  followFocus();
  holdLongTexts(fields);
  selectOnEntry();
  walkTabOrder();
  useMenuBar(dialogOpen);
}

// A label whose text is wider than its designed width is narrowed to fit, as on the desktop. All
// labels are measured in one layout of the page, then narrowed.
export function fitLabels() {
  const labels = [...document.querySelectorAll('.label')].filter((label) => label.textContent);
  const spans = labels.map((label) => {
    const span = document.createElement('span');
    span.textContent = label.textContent;
    label.textContent = '';
    label.appendChild(span);
    return span;
  });
  const widths = spans.map((span) => span.getBoundingClientRect().width);
  const rooms = labels.map((label) => label.clientWidth);
  spans.forEach((span, i) => {
    if (widths[i] >= rooms[i]) span.style.transform = `scaleX(${(rooms[i] - 1) / widths[i]})`;
  });
}
