// The trace mode: the graphs drawn since the last Mazání, read point by point from the keyboard,
// spoken and heard (core/trace_mode.h, through the binding). It is entered from the picture's
// menu ("Procházet graf"), by its key (Alt+G) from anywhere in the window, and by a click on the
// picture (at that column, on the nearest graph); only while no dialog is open, and only when a
// graph is drawn whole (else the page says and shows that none is).
//
// While it is on, the picture has the keyboard, as an application (a screen reader in browse mode
// passes the keys on) named for the trace, described by the keys. Each key goes to the core as Qt
// writes it ("Shift+Left", "PgDown"); a move shows the cursor and the readout (trace_view.js),
// plays the point's tone, and says the point's text through the picture's live region once the
// keys pause, so that quick moves are said once, at the point where they stopped. It ends on Esc
// (the focus goes back where it was), when the picture loses the keyboard (to anything but its own
// menu), and with any command (Mazání).
//
// "Přehrát graf" and the play key play the whole graph: the traced one, or the last one drawn.
import { $ } from './dom.js';
import { announce } from './announce.js';
import { dialogOpen } from './dialogs.js';
import { programEnded } from './program.js';
import { lastFocusedControl } from './window.js';
import { channelsOf, playChannels, playSamples, soundUnavailable, stopSound, whenNoSound } from './sound.js';
import { hideTrace, showNotice, showPoint } from './trace_view.js';

const picture = $('obrazek');
const menu = $('PopupMenu1');
const readout = $('obrazek-stopa');
const { pictureName, nothingDrawn } = readout.dataset;
const noSound = $('obrazek-stopa-zvuk').textContent;
const keysHelpId = 'obrazek-stopa-klavesy';

// What the binding's kmv_trace_key answers.
const Outcome = { NotAKey: 0, Unmoved: 1, Moved: 2, PlayGraph: 3, Leave: 4 };
// How long the keys must pause before the point is said.
const speechPauseMs = 150;

let module = null;
let tracing = false;
let returnFocus = null;
// The picture's role, name and description outside the trace mode.
const outside = ['role', 'aria-label', 'aria-describedby'].map((name) => [name, picture.getAttribute(name)]);

// The trace mode's point as the binding has it, for the tests' hooks: { text, column, row } on
// the raster, or null outside the trace mode.
export const tracePoint = () => (tracing && module._kmv_tracing()
  ? { text: pointText(), column: module._kmv_trace_column(), row: module._kmv_trace_row() } : null);
const windowBusy = () => !module || dialogOpen() || programEnded();

// KeyboardEvent.key as Qt names the key in a key sequence's portable text; null for a modifier
// alone or a key that has no such name here.
const keyNames = {
  ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', PageUp: 'PgUp',
  PageDown: 'PgDown', Home: 'Home', End: 'End', Escape: 'Esc', ' ': 'Space', Enter: 'Return',
  Tab: 'Tab', Backspace: 'Backspace', Delete: 'Del', Insert: 'Ins',
};
function portableKey(event) {
  const { key } = event;
  const name = keyNames[key] ?? (/^F\d{1,2}$/.test(key) || [...key].length === 1 ? key.toUpperCase() : null);
  if (name === null) return null;
  const modifiers = [[event.ctrlKey, 'Ctrl'], [event.altKey, 'Alt'], [event.shiftKey, 'Shift'], [event.metaKey, 'Meta']];
  return [...modifiers.filter(([held]) => held).map(([, text]) => text), name].join('+');
}

// Speech: the latest point's text, said once the keys pause; a notice that no sound can be played
// goes before it, once.
const speech = { point: null, notice: null, timer: 0 };
function sayLater() {
  clearTimeout(speech.timer);
  speech.timer = setTimeout(() => {
    const text = [speech.notice, speech.point].filter(Boolean).join(' ');
    speech.point = speech.notice = null;
    if (text) announce(text);
  }, speechPauseMs);
}
function sayNow(text) {
  clearTimeout(speech.timer);
  speech.point = speech.notice = null;
  announce(text);
}

// The samples the module made last (a fresh view: its memory may have grown).
const moduleSamples = (frames) => new Int16Array(module.HEAPU8.buffer, module._kmv_sound_samples(), 2 * frames);

// The whole graph's sound, made ahead while the page is idle (entering the trace mode, another
// graph, the picture's menu opened), so that the play key plays it at once: { graph, channels },
// the graph as kmv_trace_graph_index names it. Any command and any redraw make it stale.
let graphSound = null;
let graphSoundAsked = false;
const whenIdle = window.requestIdleCallback ?? ((run) => setTimeout(run, 50));
export function prepareGraphSound() {
  if (!module || graphSoundAsked || graphSound?.graph === module._kmv_trace_graph_index() || soundUnavailable()) return;
  graphSoundAsked = true;
  whenIdle(() => {
    graphSoundAsked = false;
    const graph = module._kmv_trace_graph_index();
    if (graphSound?.graph === graph || soundUnavailable()) return;
    const frames = module._kmv_trace_graph_sound();
    graphSound = frames > 0 ? { graph, channels: channelsOf(moduleSamples(frames), frames) } : null;
  }, { timeout: 500 });
}

// The current point's text, as the core writes it.
function pointText() {
  const at = module._kmv_trace_text();
  return new TextDecoder().decode(module.HEAPU8.subarray(at, at + module._kmv_trace_text_length()));
}

// Shows the current point; says it (later) and plays its tone when `sounding`, first, so that it
// follows the key at once.
function showCurrent({ say, sounding }) {
  if (sounding) {
    const frames = module._kmv_trace_point_tone();
    playSamples(moduleSamples(frames), frames);
    prepareGraphSound();
  }
  const text = pointText();
  showPoint(text, module._kmv_trace_column(), module._kmv_trace_row(), module._kmv_raster_width(),
            module._kmv_raster_height(), soundUnavailable());
  if (say) {
    speech.point = text;
    sayLater();
  }
}

function saysNothingDrawn() {
  sayNow(nothingDrawn);
  showNotice(nothingDrawn);
}

// Enters the trace mode as `start` (the binding's) puts the cursor; in it already, the cursor
// moves as `start` says.
function enter(start) {
  if (windowBusy()) return;
  if (!start()) {
    saysNothingDrawn();
    return;
  }
  if (!tracing) {
    tracing = true;
    const had = document.activeElement;
    returnFocus = had && had !== document.body && had !== picture ? had : lastFocusedControl();
    picture.setAttribute('role', 'application');
    picture.setAttribute('aria-label', pictureName);
    picture.setAttribute('aria-describedby', keysHelpId);
    picture.tabIndex = -1;
    picture.focus();
  }
  showCurrent({ say: true, sounding: true });
}

// "Procházet graf" and its key: at the start of the last graph drawn; in the trace mode, the
// current point is said again.
export function enterTrace() {
  enter(() => module._kmv_trace_start());
}

// Leaves the trace mode; the focus goes back where it was unless it has gone elsewhere.
function leave(focusBack) {
  if (!tracing) return;
  tracing = false;
  module._kmv_trace_end();
  clearTimeout(speech.timer);
  speech.point = null;
  stopSound();
  hideTrace();
  for (const [name, value] of outside) {
    if (value === null) picture.removeAttribute(name);
    else picture.setAttribute(name, value);
  }
  picture.removeAttribute('tabindex');
  const target = returnFocus;
  returnFocus = null;
  if (focusBack && target && document.contains(target)) target.focus();
}

// After the picture is shown anew: a command has ended the trace mode (any command does, in the
// binding), or the picture was drawn again at another ratio, and the cursor follows it there.
export function pictureRepainted() {
  graphSound = null;
  if (!tracing) {
    hideTrace(); // a notice about the picture as it was
    return;
  }
  if (module._kmv_tracing()) showCurrent({ say: false, sounding: false });
  else leave(document.activeElement === picture);
}

// "Přehrát graf" and the play key: the traced graph, or the last one drawn.
export function playGraph() {
  if (windowBusy()) return;
  const graph = module._kmv_trace_graph_index();
  if (graphSound?.graph !== graph) {
    const frames = module._kmv_trace_graph_sound();
    graphSound = frames > 0 ? { graph, channels: channelsOf(moduleSamples(frames), frames) } : null;
  }
  if (graphSound) playChannels(graphSound.channels);
  else saysNothingDrawn();
}

function takeKeys() {
  picture.addEventListener('keydown', (event) => {
    if (!tracing) return;
    const key = portableKey(event);
    if (key === null) return;
    const bytes = new TextEncoder().encode(key);
    const at = module._malloc(bytes.length);
    module.HEAPU8.set(bytes, at);
    const outcome = module._kmv_trace_key(at, bytes.length);
    module._free(at);
    if (outcome === Outcome.NotAKey) {
      // Tab goes on from where the focus was before the trace mode.
      if (event.key === 'Tab') leave(true);
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    if (outcome === Outcome.Moved) showCurrent({ say: true, sounding: true });
    else if (outcome === Outcome.Unmoved) showCurrent({ say: true, sounding: false });
    else if (outcome === Outcome.PlayGraph) playGraph();
    else leave(true);
  });
  // Alt+G from anywhere in the window.
  document.addEventListener('keydown', (event) => {
    if (!event.altKey || event.ctrlKey || event.shiftKey || event.metaKey) return;
    if (event.code !== 'KeyG' && event.key.toLowerCase() !== 'g') return;
    event.preventDefault();
    enterTrace();
  });
}

function takePointer() {
  picture.addEventListener('click', (event) => {
    // A finger lifted after a long press has opened the menu is no click on the picture.
    if (event.button !== 0 || windowBusy() || !menu.hidden) return;
    const area = picture.getBoundingClientRect();
    const width = module._kmv_raster_width();
    const height = module._kmv_raster_height();
    const x = Math.min(width - 1, Math.max(0, Math.floor((event.clientX - area.left) * width / area.width)));
    const y = Math.min(height - 1, Math.max(0, Math.floor((event.clientY - area.top) * height / area.height)));
    enter(() => module._kmv_trace_start_at(x, y));
  });
}

// The trace mode ends when the picture loses the keyboard, but to its own menu, which gives the
// focus back to it when it closes.
function followFocus() {
  picture.addEventListener('blur', (event) => {
    if (!tracing || (event.relatedTarget && menu.contains(event.relatedTarget))) return;
    leave(!event.relatedTarget);
  });
  document.addEventListener('focusin', (event) => {
    if (tracing && event.target !== picture && !menu.contains(event.target)) leave(false);
  });
}

export function setUpTrace() {
  takeKeys();
  takePointer();
  followFocus();
  whenNoSound(() => {
    if (tracing) showCurrent({ say: false, sounding: false });
    else showNotice(noSound);
    speech.notice = noSound;
    sayLater();
  });
}

// The module, once the window is ready for input; until then nothing of the trace works.
export function traceProgram(instance) {
  module = instance;
}
