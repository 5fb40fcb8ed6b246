// The program: the shared C++ commands (through the binding, kmitavka.js) run on the page's
// window, the end of the program, and the idle warm-up of the drawing.
import { $ } from './dom.js';
import { form1 } from './window.js';
import { askClose, closeQuestionOpen, dialogOpen } from './dialogs.js';
import { paintPicture, pictureGeometry, preparePicture } from './picture.js';
import { warmUpEncoder } from './picture_file.js';

let module = null;
let ended = false;
export const programEnded = () => ended;
// The tests' hooks (main.js): `ended` and `warmedUp`.
let testHooks = null;

export function startProgram(instance, hooks) {
  module = instance;
  testHooks = hooks;
  module._kmv_start();
  paintPicture(module);
}

// Runs a command of the shared code; the picture is shown as the command left it, also after
// a fault.
function command(run) {
  if (!module || ended || dialogOpen()) return;
  run();
  paintPicture(module);
}
export const commands = {
  Button1: () => command(() => module._kmv_Button1Click()),
  Button2: () => command(() => module._kmv_Button2Click()),
  Button3: () => command(() => module._kmv_Button3Click()),
  Button4: () => command(() => module._kmv_Button4Click()),
  Button5: () => command(() => module._kmv_Button5Click()),
};

// The end: the question, then the window closes. Where the browser refuses to close a window
// that no script opened, the window leaves the page to a notice that the program has ended, whose
// button starts it again; the page keeps its title.
function onBeforeUnload(event) {
  // The browser's own leave-page prompt; no page may put its own text there.
  event.preventDefault();
  event.returnValue = '';
}
export function askBeforeLeaving() {
  window.addEventListener('beforeunload', onBeforeUnload);
}

// The close question, then the shared close query with its answer.
export function requestClose(question) {
  if (ended || closeQuestionOpen()) return;
  askClose(question).then((answer) => {
    const code = { yes: 0, no: 1 }[answer] ?? 2;
    if (!module._kmv_CloseQuery(code)) return;
    ended = true;
    window.removeEventListener('beforeunload', onBeforeUnload);
    window.close();
    // Still here: closing was refused.
    form1.classList.add('ended');
    $('ended').hidden = false;
    $('ended-restart').focus();
    testHooks.ended = true;
  });
}
export function offerRestart() {
  $('ended-restart').addEventListener('click', () => window.location.reload());
}

// While the page is idle after start-up, the drawing runs a few times where nobody sees it, so
// that the browser compiles its code fully before the first "Kreslení"; then the PNG encoder
// starts for the first save. The memory that the picture's raster will take is touched once and
// given back for it: the first touch of fresh memory costs the browser several milliseconds per
// megabyte.
const whenIdle = window.requestIdleCallback ?? ((run) => setTimeout(run, 50));
function touchRasterMemory() {
  const [width, height] = pictureGeometry();
  const bytes = width * height * 4;
  const block = module._malloc(bytes);
  if (block) {
    module.HEAPU8.fill(255, block, block + bytes);
    module._free(block);
  }
}
export function warmUp(times) {
  if (times === 0 || ended) {
    // After the unseen raster has taken its memory, so that this block is the next raster's.
    if (!ended) {
      touchRasterMemory();
      warmUpEncoder();
    }
    testHooks.warmedUp = true;
    return;
  }
  whenIdle(() => {
    if (!dialogOpen()) {
      module._kmv_warm_up();
      preparePicture();
    }
    warmUp(times - 1);
  }, { timeout: 1000 });
}
