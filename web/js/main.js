// The page's view of the main window "Kmitavka" and the about window, started.
//
// How a click becomes a picture: a button's click calls the shared C++ command of the same name
// through the binding (kmitavka.js, built from web/binding.cpp and core/). The command reads and
// sets the fields, the focus and the read-only flags through the `view` object below, draws on the
// raster in the module's memory, and may show the message box; the view then copies the raster
// into the <canvas>, one raster pixel per device pixel. The page's scripts hold no arithmetic,
// drawing or command steps of their own: only the DOM, the dialogs and the labels' glyphs.
//
// The modules: window.js (the main window's controls), longtext.js (a field's very long text),
// dialogs.js (the boxes and the about window), picture.js (the raster on the canvas, the labels'
// glyphs), announce.js (what a screen reader hears as the picture changes), picture_file.js and
// picture_menu.js (the picture saved, copied and printed, and the menu that does it), trace.js,
// trace_view.js and sound.js (the graphs traced from the keyboard, shown, spoken and heard), program.js
// (the commands, the end, the warm-up), offline.js (the page installed and offline), dom.js (the
// elements by id) and this start-up, which also makes the tests' hooks. The build joins them into one classic script after the module, which a page opened
// from file:// can load.
/* global KmitavkaModule */
import { $ } from './dom.js';
import { fields, fieldsView, fitLabels, form1, menuItem, setUpWindow } from './window.js';
import { dialogOpen, setUpDialogs, showAbout, showMessage } from './dialogs.js';
import {
  forgetTextCells, pictureGeometry, pictureLaidOut, reportTextCells, setPictureDescription,
  textCell, whenRepainted,
} from './picture.js';
import { announce } from './announce.js';
import {
  askBeforeLeaving, commands, offerRestart, requestClose, startProgram, warmUp,
} from './program.js';
import { setUpPictureMenu } from './picture_menu.js';
import { pictureRepainted, setUpTrace, tracePoint, traceProgram } from './trace.js';
import { workOffline } from './offline.js';

// The window as the shared commands see it.
const view = {
  ...fieldsView,
  // The box opens and stays open, modal, after the call returns.
  showMessage: (text, stop) => { showMessage(text, stop); },
  requestClose,
  setPictureDescription,
  pictureGeometry,
  announce,
  pictureErased: forgetTextCells,
  windowSize: () => [window.innerWidth, window.innerHeight],
  textCell,
};

// What the browser tests and the benchmarks read of the page, window.kmitavka: whether the window
// is ready for input (and since when), whether the program has ended, whether the idle warm-up is
// done, the fields' whole texts as the commands read them, where the picture shows label cells
// (picture.js), and the trace mode's point (trace.js).
const testHooks = {
  ready: false,
  readyAt: null,
  ended: false,
  warmedUp: false,
  fieldTexts: () => fields.map((_, i) => fieldsView.fieldText(i)),
  textCells: [],
  tracePoint,
};
window.kmitavka = testHooks;
reportTextCells(testHooks);

setUpWindow(dialogOpen);
setUpDialogs();
setUpPictureMenu();
setUpTrace();
whenRepainted(pictureRepainted);
menuItem.addEventListener('click', showAbout);
for (const [id, run] of Object.entries(commands)) $(id).addEventListener('click', run);
askBeforeLeaving();
offerRestart();

// Start-up: the fonts, the layout, the focus in Edit1 with "2.5" selected, then the module. The
// module compiles in the background while the fonts load. The window is laid out once, when its
// fonts are in: it is shown, the labels are fitted and the focus goes to Edit1 (unless the user
// has put it elsewhere already) in that one layout.
const loading = KmitavkaModule({ view });
// Should a font fail to load, the window shows with the fallback font.
const fontsIn = Promise.all([document.fonts.load('13px "Kmitavka Sans"'),
                             document.fonts.load('bold 13px "Kmitavka Sans"')]).catch(() => {});
const fonts = fontsIn.then(() => {
  form1.classList.remove('starting');
  fitLabels();
  if (document.activeElement === document.body || document.activeElement === null) {
    fields[0].focus();
    fields[0].select();
  }
});

// Ready once the picture's box is known too, so that a first drawing makes its raster at the box's
// size in device pixels.
Promise.all([fonts, loading, pictureLaidOut]).then(([, instance]) => {
  traceProgram(instance);
  startProgram(instance, testHooks);
  testHooks.readyAt = performance.now();
  testHooks.ready = true;
  warmUp(3);
  workOffline();
});
