// The picture in the page: against the desktop's raster, and on screens of every ratio and after a
// zoom (emulated, and the browser's own in a window under Xvfb). One process for these test files,
// so that they share one Chromium (a process for each would import playwright-core and start
// Chromium again: about 3 s of both cores each). Each file also runs on its own: node --test
// scaling.test.mjs. The groups run side by side (tests/web/CMakeLists.txt).
import './drawing.test.mjs';
import './scaling.test.mjs';
import './real_zoom.test.mjs';
