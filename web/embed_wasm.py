#!/usr/bin/env python3
"""Writes one classic script that holds an emscripten module's JavaScript and its WebAssembly.

Usage: embed_wasm.py GLUE.js MODULE.wasm OUTPUT.js NAME [SCRIPT.js...]

GLUE.js is emscripten's modularized output (-sMODULARIZE -sEXPORT_NAME=NAME) built without
-sSINGLE_FILE. The WebAssembly goes into OUTPUT.js as one base64 string at the script's top level,
so the browser reads it once, as the script loads (a page opened from file:// may fetch neither a
.wasm file nor a module script). As the script runs, the string is decoded and the WebAssembly
compiled in the background; NAME(moduleArg) then only instantiates the compiled module, through
emscripten's instantiateWasm hook. The SCRIPT.js files follow in OUTPUT.js as they are: a page
that loads the one script loads them with it.
"""
import base64
import os
import sys

WRAPPER = '''// {name}: the emscripten module with its WebAssembly embedded (web/embed_wasm.py).
var {name} = (function (wasmBase64) {{
  const decoded = typeof Uint8Array.fromBase64 === 'function'
    ? Uint8Array.fromBase64(wasmBase64)
    : Uint8Array.from(atob(wasmBase64), (c) => c.charCodeAt(0));
  const compiled = WebAssembly.compile(decoded);
  const factory = (function () {{
{glue}
    return {name};
  }})();
  return function (moduleArg) {{
    const module = moduleArg || {{}};
    module.instantiateWasm = (imports, receiveInstance) => {{
      compiled.then((wasm) => WebAssembly.instantiate(wasm, imports)
                                .then((instance) => receiveInstance(instance, wasm)))
        .catch((error) => {{
          console.error(`{name}: the WebAssembly does not start: ${{error}}`);
          throw error;
        }});
      return {{}};
    }};
    return factory(module);
  }};
}})('{wasm}');
'''


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    glue_path, wasm_path, out_path, name, *scripts = argv[1:]
    with open(glue_path, encoding='utf-8') as f:
        glue = f.read()
    with open(wasm_path, 'rb') as f:
        wasm = base64.b64encode(f.read()).decode('ascii')
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(out_path, 'w', encoding='utf-8') as f:
        f.write(WRAPPER.format(name=name, glue=glue, wasm=wasm))
        for path in scripts:
            with open(path, encoding='utf-8') as script:
                f.write(script.read())


if __name__ == '__main__':
    main(sys.argv)
