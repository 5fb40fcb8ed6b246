// The page's view of the main window "Kmitavka" and the about window "Form2".
//
// How a click becomes a picture: a button's click calls the shared C++ command of the same name
// through the binding (kmitavka.js, built from web/binding.cpp and core/). The command reads and
// sets the fields, the focus and the read-only flags through the `view` object below, draws on the
// raster in the module's memory, and may show the message box; the view then copies the raster
// into the <canvas>, one raster pixel per device pixel. This file holds no arithmetic, drawing or
// command steps of its own: only the DOM, the dialogs and the labels' glyphs.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);

  // The fields in the order the binding numbers them.
  const fields = [$('Edit1'), $('Edit2'), $('Edit3'), $('Edit5')];
  const picture = $('obrazek');
  const form1 = $('Form1');
  const menuItem = $('Oprogramu1');
  const messageBox = $('messageBox');
  const confirmBox = $('confirmBox');
  const form2 = $('Form2');
  const memo = $('Form2-Memo1');
  // The window's tab stops: the page lists them in tab order.
  const tabOrder = [...$('client').querySelectorAll('input, button')];

  // ---------------------------------------------------------------------------------------------
  // The window's controls

  // A label whose text is wider than its designed width is narrowed to fit, as on the desktop. All
  // labels are measured in one layout of the page, then narrowed.
  function fitLabels() {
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

  // A field selects its whole text whenever it gets the focus: by Tab, by a click or from a
  // command. The click that brings the focus leaves the whole text selected.
  for (const field of fields) {
    field.addEventListener('focus', () => field.select());
    field.addEventListener('mousedown', (event) => {
      if (document.activeElement !== field && event.button === 0) {
        event.preventDefault();
        field.focus();
      }
    });
  }

  // Tab walks the designed order and wraps around, inside the window.
  form1.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    const at = tabOrder.indexOf(document.activeElement);
    if (at < 0 && document.activeElement !== menuItem) return;
    event.preventDefault();
    const step = event.shiftKey ? tabOrder.length - 1 : 1;
    tabOrder[((at < 0 ? 0 : at) + step) % tabOrder.length].focus();
  });

  // The menu bar: F10 or Alt alone reach "O programu"; Enter or Space choose it, Esc goes back.
  let focusBeforeMenu = null;
  let altAlone = false;
  document.addEventListener('keydown', (event) => {
    altAlone = event.key === 'Alt' && !event.ctrlKey && !event.shiftKey;
    if (openDialogs.length !== 0) return;
    if (event.key === 'F10' && !event.altKey && !event.ctrlKey && !event.shiftKey) {
      event.preventDefault();
      enterMenu();
    } else if (event.key === 'Escape' && document.activeElement === menuItem) {
      event.preventDefault();
      leaveMenu();
    }
  });
  document.addEventListener('keyup', (event) => {
    if (event.key === 'Alt' && altAlone && openDialogs.length === 0) {
      event.preventDefault();
      document.activeElement === menuItem ? leaveMenu() : enterMenu();
    }
    altAlone = false;
  });
  function enterMenu() {
    if (document.activeElement !== menuItem) focusBeforeMenu = document.activeElement;
    menuItem.focus();
  }
  function leaveMenu() {
    (focusBeforeMenu && focusBeforeMenu !== document.body ? focusBeforeMenu : fields[0]).focus();
  }

  // ---------------------------------------------------------------------------------------------
  // Dialogs: modal, centred in the window (the about window at its designed place), keeping the
  // keyboard while they are open. Each resolves when it closes; the focus goes back to the control
  // that had it.

  const openDialogs = [];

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

  // The browser closes a modal dialog on Esc by itself; each dialog decides what Esc means. A
  // click on the dialog's frame or outside it leaves the focus where it is.
  for (const dialog of [messageBox, confirmBox, form2]) {
    dialog.addEventListener('cancel', (event) => event.preventDefault());
    dialog.addEventListener('mousedown', (event) => {
      if (!event.target.closest('button, textarea, input')) event.preventDefault();
    });
  }

  // The message box: caption "Kmitavka", no icon (wrong input) or the stop icon (a fault); "OK"
  // answers Enter and Esc.
  function showMessage(text, stopIcon) {
    $('messageBox-text').textContent = text;
    messageBox.classList.toggle('with-icon', stopIcon);
    return runModal(messageBox, $('messageBox-ok'));
  }
  $('messageBox-ok').addEventListener('click', () => messageBox.close('ok'));
  messageBox.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' || (event.key === 'Enter' && !event.altKey)) {
      event.preventDefault();
      messageBox.close('ok');
    }
  });

  // The close question: "Yes" (the default, Enter) left of "No"; Esc answers No, Alt+Y and Alt+N
  // choose.
  function askClose() {
    return runModal(confirmBox, $('confirmBox-yes'));
  }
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

  // The about window: first the focus is in the text, later in the control that last had it. Esc
  // does nothing; "Konec" closes it with no question. Edits stay while the page lives.
  let form2Focus = memo;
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
  function Oprogramu1Click() {
    if (openDialogs.length !== 0) return;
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
  menuItem.addEventListener('click', Oprogramu1Click);

  // ---------------------------------------------------------------------------------------------
  // The end: the question, then the window closes. Where the browser refuses to close a window
  // that no script opened, the window leaves the page.

  let ended = false;
  function onBeforeUnload(event) {
    // The browser's own leave-page prompt; no page may put its own text there.
    event.preventDefault();
    event.returnValue = '';
  }
  window.addEventListener('beforeunload', onBeforeUnload);

  // The close question, then the shared close query with its answer.
  function requestClose(question) {
    if (ended || confirmBox.open) return;
    $('confirmBox-text').textContent = question;
    askClose().then((answer) => {
      const code = { yes: 0, no: 1 }[answer] ?? 2;
      if (!module._kmv_CloseQuery(code)) return;
      ended = true;
      window.removeEventListener('beforeunload', onBeforeUnload);
      window.close();
      // Still here: closing was refused.
      form1.classList.add('ended');
      document.title = '';
      window.appEnded = true;
    });
  }

  // ---------------------------------------------------------------------------------------------
  // The picture: the raster is W x H device pixels, shown unscaled.

  const dpr = window.devicePixelRatio || 1;
  const rasterWidth = Math.round(625 * dpr);
  const rasterHeight = Math.round(433 * dpr);
  picture.width = rasterWidth;
  picture.height = rasterHeight;
  picture.style.width = `${rasterWidth / dpr}px`;
  picture.style.height = `${rasterHeight / dpr}px`;
  // The canvas's drawing context is made when it is first needed (the idle warm-up makes it), not
  // during start-up.
  let pictureContextMade = null;
  const pictureContext = () => pictureContextMade ??= picture.getContext('2d', { alpha: false });

  // The labels' glyphs come from the browser: drawn black on white on a scratch canvas, then
  // cut to whole pixels (no smoothing). Returns the cell's size, its baseline and one byte per
  // pixel, 1 where the glyphs are. Every cell placed on the raster at (x, y) is listed in
  // window.kmitavka.textCells, for tests that compare the picture outside the labels.
  let scratch = null;
  let scratchContext = null;
  const cellCache = new Map();
  let scratchFont = '';
  window.kmitavka = { textCells: [] };
  function textCell(text, pixelSize, x, y, listed) {
    const key = `${pixelSize} ${text}`;
    let cell = cellCache.get(key);
    if (cell === undefined) {
      cell = drawCell(text, pixelSize);
      if (cellCache.size > 256) cellCache.clear();
      cellCache.set(key, cell);
    }
    if (listed) window.kmitavka.textCells.push({ x, y, width: cell.width, height: cell.height, text });
    return cell;
  }
  function drawCell(text, pixelSize) {
    if (!scratch) {
      scratch = document.createElement('canvas');
      scratchContext = scratch.getContext('2d', { willReadFrequently: true });
    }
    const font = `${pixelSize}px "Kmitavka Sans", "Liberation Sans", Arial, sans-serif`;
    if (scratchFont !== font) scratchContext.font = scratchFont = font;
    const metrics = scratchContext.measureText(text);
    const ascent = Math.round(metrics.fontBoundingBoxAscent);
    const height = ascent + Math.round(metrics.fontBoundingBoxDescent);
    const width = Math.round(metrics.width);
    const mask = new Uint8Array(width * height);
    if (width > 0 && height > 0) {
      if (scratch.width < width || scratch.height < height) {
        // Resizing resets the context's state.
        scratch.width = Math.max(scratch.width, width);
        scratch.height = Math.max(scratch.height, height);
        scratchContext.font = font;
      }
      scratchContext.fillStyle = '#fff';
      scratchContext.fillRect(0, 0, width, height);
      scratchContext.fillStyle = '#000';
      scratchContext.fillText(text, 0, ascent);
      const pixels = scratchContext.getImageData(0, 0, width, height).data;
      for (let i = 0; i < mask.length; ++i) mask[i] = pixels[4 * i + 1] < 128 ? 1 : 0;
    }
    return { width, height, mask };
  }

  let module = null;
  function paintPicture() {
    if (!module || !module._kmv_picture_visible()) {
      picture.classList.remove('shown');
      return;
    }
    const width = module._kmv_raster_width();
    const height = module._kmv_raster_height();
    const pixels = module._kmv_raster_rgba();
    // A fresh view each time: memory may have grown since the last one.
    const rgba = new Uint8ClampedArray(module.HEAPU8.buffer, pixels, width * height * 4);
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    pictureContext().putImageData(new ImageData(rgba, width, height), 0, 0);
    picture.classList.add('shown');
  }

  // ---------------------------------------------------------------------------------------------
  // The window as the shared commands see it.

  const view = {
    fieldText: (index) => fields[index].value,
    setFieldText: (index, text) => { fields[index].value = text; },
    setReadOnly: (index, readOnly) => { fields[index].readOnly = readOnly; },
    // Moving the focus selects the whole text, also when the field had the focus already.
    focusField: (index) => { fields[index].focus(); fields[index].select(); },
    // The box opens and stays open, modal, after the call returns.
    showMessage: (text, stop) => { showMessage(text, stop); },
    requestClose,
    setPictureDescription: (text) => { $('obrazek-popis').textContent = text; },
    windowSize: () => [window.innerWidth, window.innerHeight],
    textCell,
  };

  // Runs a command of the shared code; the picture is shown as the command left it, also after
  // a fault.
  function command(run) {
    if (!module || ended || openDialogs.length !== 0) return;
    run();
    paintPicture();
  }
  const commands = {
    Button1: () => command(() => module._kmv_Button1Click()),
    Button2: () => command(() => module._kmv_Button2Click()),
    Button3: () => command(() => module._kmv_Button3Click()),
    Button4: () => command(() => module._kmv_Button4Click()),
    Button5: () => command(() => module._kmv_Button5Click()),
  };
  for (const [id, run] of Object.entries(commands)) $(id).addEventListener('click', run);

  // ---------------------------------------------------------------------------------------------
  // Start-up: the fonts, the layout, the focus in Edit1 with "2.5" selected, then the module.

  // The module compiles in the background while the fonts load. The window is laid out once, when
  // its fonts are in: it is shown, the labels are fitted and the focus goes to Edit1 (unless the
  // user has put it elsewhere already) in that one layout.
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

  Promise.all([fonts, loading]).then(([, instance]) => {
    module = instance;
    module._kmv_start(rasterWidth, rasterHeight, 96 * dpr);
    paintPicture();
    window.appReadyAt = performance.now();
    window.appReady = true;
    window.dispatchEvent(new Event('kmitavka-ready'));
    warmUp(3);
  });

  // While the page is idle after start-up, the drawing runs a few times where nobody sees it, so
  // that the browser compiles its code fully before the first "Kreslení". The memory that the
  // picture's raster will take is touched once and given back for it: the first touch of fresh
  // memory costs the browser several milliseconds per megabyte.
  const whenIdle = window.requestIdleCallback ?? ((run) => setTimeout(run, 50));
  function touchRasterMemory() {
    const bytes = rasterWidth * rasterHeight * 4;
    const block = module._malloc(bytes);
    if (block) {
      module.HEAPU8.fill(255, block, block + bytes);
      module._free(block);
    }
  }
  function warmUp(times) {
    if (times === 0 || ended) {
      // After the unseen raster has taken its memory, so that this block is the next raster's.
      if (!ended) touchRasterMemory();
      window.kmitavka.warmedUp = true;
      return;
    }
    whenIdle(() => {
      if (openDialogs.length === 0) {
        module._kmv_warm_up();
        // The canvas gets its pixels' store now, not at the first drawing; it is not shown yet.
        if (!picture.classList.contains('shown')) {
          const context = pictureContext();
          context.fillStyle = '#fff';
          context.fillRect(0, 0, 1, 1);
        }
      }
      warmUp(times - 1);
    }, { timeout: 1000 });
  }
})();
