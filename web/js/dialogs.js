// Dialogs: modal, centred in the window (the about window at its designed place), keeping the
// keyboard while they are open. Each resolves when it closes; the focus goes back to the control
// that had it.
import { $ } from './window.js';

const messageBox = $('messageBox');
const confirmBox = $('confirmBox');
const form2 = $('Form2');
const memo = $('Form2-Memo1');

const openDialogs = [];
export const dialogOpen = () => openDialogs.length !== 0;

function runModal(dialog, focusTarget) {
  return new Promise((resolve) => {
    const before = document.activeElement;
    openDialogs.push(dialog);
    dialog.showModal();
    if (focusTarget) focusTarget.focus();
    dialog.addEventListener('close', function closed() {
      dialog.removeEventListener('close', closed);
      openDialogs.splice(openDialogs.indexOf(dialog), 1);
      if (before && before !== document.body && document.contains(before)) before.focus();
      resolve(dialog.returnValue);
    });
  });
}

// The message box: the application's title, no icon (wrong input) or the stop icon (a fault);
// "OK" answers Enter and Esc.
export function showMessage(text, stopIcon) {
  $('messageBox-text').textContent = text;
  messageBox.classList.toggle('with-icon', stopIcon);
  return runModal(messageBox, $('messageBox-ok'));
}

// The close question: "Yes" (the default, Enter) left of "No"; Esc answers No, Alt+Y and Alt+N
// choose. Resolves with 'yes', 'no' or '' (closed otherwise).
export function askClose(question) {
  $('confirmBox-text').textContent = question;
  return runModal(confirmBox, $('confirmBox-yes'));
}
export const closeQuestionOpen = () => confirmBox.open;

// The about window: first the focus is in the text, later in the control that last had it. Esc
// does nothing; "Konec" closes it with no question. Edits stay while the page lives.
let form2Focus = memo;
export function showAbout() {
  if (dialogOpen()) return;
  runModal(form2, form2Focus);
  if (!memoFitted) fitMemoText();
}

// Liberation Sans runs a little wider than the font the text was written for, so at full width
// two of its lines would wrap. When the window is first shown, the letters of the text are set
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
  for (const dialog of [messageBox, confirmBox, form2]) {
    dialog.addEventListener('cancel', (event) => event.preventDefault());
    dialog.addEventListener('mousedown', (event) => {
      if (!event.target.closest('button, textarea, input')) event.preventDefault();
    });
  }

  $('messageBox-ok').addEventListener('click', () => messageBox.close('ok'));
  messageBox.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' || (event.key === 'Enter' && !event.altKey)) {
      event.preventDefault();
      messageBox.close('ok');
    }
  });

  $('confirmBox-yes').addEventListener('click', () => confirmBox.close('yes'));
  $('confirmBox-no').addEventListener('click', () => confirmBox.close('no'));
  confirmBox.addEventListener('keydown', (event) => {
    const key = event.key.toLowerCase();
    let answer = '';
    if (event.key === 'Escape') answer = 'no';
    else if (event.altKey && (key === 'y' || event.code === 'KeyY')) answer = 'yes';
    else if (event.altKey && (key === 'n' || event.code === 'KeyN')) answer = 'no';
    if (answer) {
      event.preventDefault();
      confirmBox.close(answer);
    }
  });

  memo.setSelectionRange(0, 0);
  form2.addEventListener('focusin', (event) => { form2Focus = event.target; });
  form2.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') event.preventDefault();
    if (event.key === 'Tab' && !event.altKey && !event.ctrlKey) {
      // Tab goes from the text to "Konec" and back, as on the desktop (no tab characters).
      event.preventDefault();
      (document.activeElement === memo ? $('Form2-Button1') : memo).focus();
    }
  });
  $('Form2-Button1').addEventListener('click', () => form2.close());
  $('Form2-close').addEventListener('click', () => form2.close());
}
