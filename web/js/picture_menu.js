// The picture's context menu "PopupMenu1": "Kopírovat obrázek", "Uložit obrázek jako…",
// "Vytisknout…", "Procházet graf" and "Přehrát graf" (trace.js). It opens by a right click or a
// long press on the picture, and by the Menu key or Shift+F10 anywhere in the window (at the
// pointer when it is over the picture, else at the picture's corner). Ctrl+S saves and Ctrl+P
// prints from anywhere in the window. Nothing of it works while a dialog is open, nor once the
// program has ended.
//
// The menu keeps the keyboard while it is open: the arrow keys, Home and End move between the
// items, Enter or Space choose one, Esc and Tab close it; then the focus returns where it was.
import { $ } from './dom.js';
import { dialogOpen, showMessage } from './dialogs.js';
import { copyPicture, preparePrinting, printPicture, savePicture } from './picture_file.js';
import { programEnded } from './program.js';
import { enterTrace, playGraph, prepareGraphSound } from './trace.js';

const picture = $('obrazek');
const menu = $('PopupMenu1');
const items = [...menu.querySelectorAll('[role="menuitem"]')];
const [copyItem, saveItem, printItem, traceItem, playItem] = items;

let returnFocus = null;
let openedAt = 0;
const menuOpen = () => !menu.hidden;

const windowBusy = () => dialogOpen() || programEnded();

function openMenu(x, y) {
  if (windowBusy()) return;
  if (!menuOpen()) returnFocus = document.activeElement;
  menu.hidden = false;
  // Inside the page's visible area.
  const size = menu.getBoundingClientRect();
  menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - size.width))}px`;
  menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - size.height))}px`;
  openedAt = performance.now();
  items[0].focus();
  // "Přehrát graf" plays at once.
  prepareGraphSound();
}

// Closes the menu; the focus goes back to the control that had it, unless it is going elsewhere.
function closeMenu(restoreFocus = true) {
  if (!menuOpen()) return;
  menu.hidden = true;
  const target = returnFocus;
  returnFocus = null;
  if (restoreFocus && target && target !== document.body && document.contains(target)) target.focus();
}

async function copy() {
  if (!(await copyPicture())) showMessage(menu.dataset.copyRefused, false);
}
const actions = new Map([[copyItem, copy], [saveItem, savePicture], [printItem, printPicture],
                         [traceItem, enterTrace], [playItem, playGraph]]);

function choose(item) {
  closeMenu();
  actions.get(item)();
}

function keepKeyboard() {
  menu.addEventListener('keydown', (event) => {
    const at = items.indexOf(document.activeElement);
    const step = { ArrowDown: 1, ArrowUp: items.length - 1 }[event.key];
    if (step !== undefined) {
      items[(Math.max(at, 0) + step) % items.length].focus();
    } else if (event.key === 'Home' || event.key === 'End') {
      items[event.key === 'Home' ? 0 : items.length - 1].focus();
    } else if ((event.key === 'Enter' || event.key === ' ') && at >= 0) {
      choose(items[at]);
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      closeMenu();
    } else if (event.key === 'F10' || event.key === 'ContextMenu' || event.ctrlKey) {
      // The window's keys. F10 goes to the menu bar from the control that had the focus.
      if (event.key === 'F10' && !event.shiftKey) closeMenu();
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  });
  // The focus leaving for another control closes the menu and stays there; leaving the browser's
  // window keeps it for the return.
  menu.addEventListener('focusout', (event) => {
    if (event.relatedTarget && !menu.contains(event.relatedTarget)) closeMenu(false);
  });
  for (const item of items) {
    item.addEventListener('click', () => choose(item));
    item.addEventListener('mouseenter', () => item.focus());
  }
  // A click on the menu's frame leaves the focus on the items.
  menu.addEventListener('mousedown', (event) => event.preventDefault());
  document.addEventListener('pointerdown', (event) => {
    if (menuOpen() && !menu.contains(event.target)) closeMenu();
  }, true);
  window.addEventListener('resize', () => closeMenu());
}

// The pointer over the picture, for the Menu key.
let pointer = null;
const LongPress = { ms: 500, slop: 10 };
function takePointer() {
  // A click on the picture leaves the focus where it is.
  picture.addEventListener('mousedown', (event) => event.preventDefault());
  picture.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    // The browser's own long press also ends here, after the page's.
    if (menuOpen() && performance.now() - openedAt < 1000) return;
    openMenu(event.clientX, event.clientY);
  });
  picture.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') pointer = { x: event.clientX, y: event.clientY };
  });
  picture.addEventListener('pointerleave', () => { pointer = null; });

  // A long press of a finger or a pen, for the browsers that do not turn it into a context menu.
  let press = null;
  const release = () => {
    if (press) clearTimeout(press.timer);
    press = null;
  };
  picture.addEventListener('pointerdown', (event) => {
    release();
    if (event.pointerType === 'mouse') return;
    const { clientX: x, clientY: y } = event;
    press = { x, y, timer: setTimeout(() => { press = null; openMenu(x, y); }, LongPress.ms) };
  });
  picture.addEventListener('pointermove', (event) => {
    if (press && Math.hypot(event.clientX - press.x, event.clientY - press.y) > LongPress.slop) release();
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) picture.addEventListener(type, release);
}

function windowKeys() {
  document.addEventListener('keydown', (event) => {
    const key = event.key.toLowerCase();
    const menuKey = event.key === 'ContextMenu' ||
      (event.key === 'F10' && event.shiftKey && !event.ctrlKey && !event.altKey);
    const ctrl = (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey;
    const shortcut = ctrl && (key === 's' || key === 'p') ? key : null;
    if (!menuKey && !shortcut) return;
    // The browser's own saving and printing of the page do not happen either.
    event.preventDefault();
    if (windowBusy()) return;
    if (menuKey) {
      const box = picture.getBoundingClientRect();
      openMenu(pointer?.x ?? box.left, pointer?.y ?? box.top);
    } else {
      closeMenu();
      (shortcut === 's' ? savePicture : printPicture)();
    }
  });
  // The context menu that the browser would open after the Menu key over the page's menu.
  document.addEventListener('contextmenu', (event) => {
    if (menuOpen()) event.preventDefault();
  });
}

export function setUpPictureMenu() {
  keepKeyboard();
  takePointer();
  windowKeys();
  preparePrinting();
}
