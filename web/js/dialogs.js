// Dialogs: modal, centred in the window (the about window at its designed place), keeping the
// keyboard while they are open: Tab and Shift+Tab go round the dialog's own controls. Each
// resolves when it closes; the focus goes back to the control that had it when it opened (the
// field that a wrong input named, "Konec" after its question), after the about window to the
// window's control that last had it.
import { $ } from './dom.js';
import { lastFocusedControl } from './window.js';

const messageBox = $('messageBox');
const confirmBox = $('confirmBox');
const form2 = $('Form2');
const memo = $('Form2-Memo1');

const openDialogs = [];
export const dialogOpen = () => openDialogs.length !== 0;

const returnTargets = new Map();
function runModal(dialog, focusTarget, returnTo = document.activeElement) {
  return new Promise((resolve) => {
    openDialogs.push(dialog);
    returnTargets.set(dialog, returnTo);
    dialog.returnValue = '';
    dialog.showModal();
    focusTarget.focus();
    dialog.addEventListener('close', () => {
      closed(dialog);
      resolve(dialog.returnValue);
    }, { once: true });
  });
}

// The dialog is no longer open: the focus goes back.
function closed(dialog) {
  if (!returnTargets.has(dialog)) return;
  const back = returnTargets.get(dialog);
  returnTargets.delete(dialog);
  openDialogs.splice(openDialogs.indexOf(dialog), 1);
  if (back && back !== document.body && document.contains(back)) back.focus();
}

// Closes a dialog with its answer. The focus goes back at once, not when the close event comes
// (a task later), so that no key meets it anywhere else meanwhile.
function closeDialog(dialog, answer) {
  if (!dialog.open) return;
  dialog.close(answer);
  closed(dialog);
}

// The controls of a dialog that Tab visits, in order (the caption's close box is none).
const tabStops = (dialog) =>
  [...dialog.querySelectorAll('button, textarea, input')].filter((e) => e.tabIndex >= 0 && !e.disabled);

// Tab and Shift+Tab go round the dialog's controls and never leave it.
function keepTabInside(dialog) {
  dialog.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const stops = tabStops(dialog);
    const at = stops.indexOf(document.activeElement);
    const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
    stops[next].focus();
  });
}

// A box's buttons answer as the description of the boxes says (the page's markup has it): the
// default button answers Enter and has the focus when the box opens, the Esc button answers Esc,
// a button with an access key answers Alt and that key (aria-keyshortcuts). Each button closes
// the box with its answer (data-answer: 'ok', 'yes', 'no').
const boxButtons = (box) => [...box.querySelectorAll('.box-buttons button')];
const defaultButton = (box) => box.querySelector('.box-buttons [data-default]');
const accessKey = (button) => /^Alt\+(.)$/.exec(button.getAttribute('aria-keyshortcuts') ?? '')?.[1].toLowerCase();

function answerFromButtons(box) {
  for (const button of boxButtons(box)) {
    button.addEventListener('click', () => closeDialog(box, button.dataset.answer));
  }
  box.addEventListener('keydown', (event) => {
    const key = event.key.toLowerCase();
    const buttons = boxButtons(box);
    let chosen = null;
    if (event.key === 'Escape') {
      chosen = box.querySelector('.box-buttons [data-escape]');
    } else if (event.key === 'Enter' && !event.altKey) {
      chosen = buttons.includes(document.activeElement) ? document.activeElement : defaultButton(box);
    } else if (event.altKey) {
      chosen = buttons.find((button) => {
        const access = accessKey(button);
        return access && (key === access || event.code === `Key${access.toUpperCase()}`);
      });
    }
    if (chosen) {
      event.preventDefault();
      closeDialog(box, chosen.dataset.answer);
    }
  });
}

// The message box: the application's title, no icon (wrong input) or the stop icon (a fault);
// "OK" answers Enter and Esc.
export function showMessage(text, stopIcon) {
  const shown = $('messageBox-text');
  shown.textContent = text;
  // A fault's message is the platform's own, in its language.
  if (stopIcon) shown.lang = shown.dataset.stopLang;
  else shown.removeAttribute('lang');
  messageBox.classList.toggle('with-icon', stopIcon);
  return runModal(messageBox, defaultButton(messageBox));
}

// The close question: "Yes" (the default, Enter) left of "No"; Esc answers No, Alt+Y and Alt+N
// choose. Resolves with 'yes', 'no' or '' (closed otherwise).
export function askClose(question) {
  $('confirmBox-text').textContent = question;
  return runModal(confirmBox, defaultButton(confirmBox));
}
export const closeQuestionOpen = () => confirmBox.open;

// The about window: first the focus is in the text, later in the control of the window that last
// had it (never the caption's close box). Esc does nothing; "Konec" closes it with no question.
// Edits stay while the page lives.
let form2Focus = memo;
export function showAbout() {
  if (dialogOpen()) return;
  runModal(form2, form2Focus, lastFocusedControl());
  if (!memoFitted) fitMemoText();
}

// At the window's 11 pixels Liberation Sans runs about 3 % wider than the font the text was
// written for, so at full width two of its lines would wrap. When the window is first shown, the letters of the text are set
// closer together, as little as it takes for the widest line to fit the memo's width with a
// pixel to spare; what the user types may still wrap.
let memoFitted = false;
function fitMemoText() {
  const style = getComputedStyle(memo);
  const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  if (!document.fonts.check(font)) return; // fitted at a later showing, in the right font
  memoFitted = true;
  const room = memo.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 1;
  const context = document.createElement('canvas').getContext('2d');
  context.font = font;
  let spacing = 0;
  // The text as the page was built with it, whatever has been typed since.
  for (const line of memo.defaultValue.split('\n')) {
    // Blanks at the end of a row do not make it wrap. The spacing follows every letter.
    const text = line.trimEnd();
    const width = context.measureText(text).width;
    if (width > room) spacing = Math.min(spacing, (room - width) / [...text].length);
  }
  if (spacing < 0) memo.style.letterSpacing = `${Math.floor(spacing * 100) / 100}px`;
}

export function setUpDialogs() {
  // The browser closes a modal dialog on Esc by itself; each dialog decides what Esc means. A
  // click on the dialog's frame or outside it leaves the focus where it is.
  // The caption's close box takes no focus either.
  for (const dialog of [messageBox, confirmBox, form2]) {
    dialog.addEventListener('cancel', (event) => event.preventDefault());
    dialog.addEventListener('mousedown', (event) => {
      if (!event.target.closest('button:not(.close-box), textarea, input')) event.preventDefault();
    });
    keepTabInside(dialog);
    // In a page too small for the dialog, the control with the focus is scrolled into sight.
    dialog.addEventListener('focusin', (event) => {
      event.target.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    });
  }
  // Should the focus still get out of the open dialog (to the page itself), it goes back in.
  document.addEventListener('focusin', (event) => {
    const top = openDialogs[openDialogs.length - 1];
    if (top && top.open && !top.contains(event.target)) (tabStops(top)[0] ?? top).focus();
  });

  answerFromButtons(messageBox);
  answerFromButtons(confirmBox);

  memo.setSelectionRange(0, 0);
  // Tab goes from the text to "Konec" and back, as on the desktop (no tab characters).
  form2.addEventListener('focusin', (event) => {
    if (tabStops(form2).includes(event.target)) form2Focus = event.target;
  });
  form2.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') event.preventDefault();
  });
  $('Form2-Button1').addEventListener('click', () => closeDialog(form2, ''));
  $('Form2-close').addEventListener('click', () => closeDialog(form2, ''));
}
