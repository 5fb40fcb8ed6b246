#!/usr/bin/env python3
"""Writes one classic script that holds an emscripten module's JavaScript and its WebAssembly.

Usage: embed_wasm.py GLUE.js MODULE.wasm OUTPUT.js NAME [SCRIPT.js...]

GLUE.js is emscripten's modularized output (-sMODULARIZE -sEXPORT_NAME=NAME) built without
-sSINGLE_FILE. The WebAssembly goes into OUTPUT.js as one string of hexadecimal digits at the
script's top level, so the browser reads it once, as the script loads (a page opened from file://
may fetch neither a .wasm file nor a module script). As the script runs, the string is decoded and the WebAssembly
compiled in the background; NAME(moduleArg) then only instantiates the compiled module, through
emscripten's instantiateWasm hook. The SCRIPT.js files follow in OUTPUT.js as they are: a page
that loads the one script loads them with it.
"""
import os
import sys

WRAPPER = '''// {name}: the emscripten module with its WebAssembly embedded (web/embed_wasm.py).
// Two hexadecimal digits a byte: twice the bytes of base64's three quarters, but compression
// (gzip, brotli) finds the module's repeats byte for byte, which base64 hides: gzip -9 makes 62
// KiB of it, against 73 KiB of the same module in base64.
var {name} = (function (wasmHex) {{
  // The digits' character codes copied out natively first: a loop over bytes runs faster than one
  // over a string's characters (this runs once, mostly before the engine optimises it). A digit's
  // value is its code's low four bits, plus 9 for the letters a-f (codes 0x61-0x66).
  const fromHex = (hex) => {{
    const codes = new Uint8Array(hex.length);
    new TextEncoder().encodeInto(hex, codes);
    const bytes = new Uint8Array(hex.length >> 1);
    for (let i = 0, j = 0; i < bytes.length; ++i, j += 2) {{
      const high = codes[j], low = codes[j + 1];
      bytes[i] = (((high & 15) + (high >> 6) * 9) << 4) | ((low & 15) + (low >> 6) * 9);
    }}
    return bytes;
  }};
  const decoded = typeof Uint8Array.fromHex === 'function' ? Uint8Array.fromHex(wasmHex) : fromHex(wasmHex);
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
        wasm = f.read().hex()
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(out_path, 'w', encoding='utf-8') as f:
        f.write(WRAPPER.format(name=name, glue=glue, wasm=wasm))
        for path in scripts:
            with open(path, encoding='utf-8') as script:
                f.write(script.read())


if __name__ == '__main__':
    main(sys.argv)
