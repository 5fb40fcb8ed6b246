// ESLint for the project's JavaScript: the page's scripts (web/), its browser tests (tests/web/)
// and its benchmark (bench/web/). scripts/check-js.sh runs it (./test.sh does); the versions are
// pinned in package-lock.json.
import js from '@eslint/js';
import globals from 'globals';

// Browser globals whose names read like a local that was forgotten (`name`, `event`, `status`,
// ...): a page script must say `window.name` to mean the window's.
const confusingBrowserGlobals = ['addEventListener', 'blur', 'close', 'closed', 'event', 'external',
  'find', 'focus', 'frames', 'length', 'name', 'open', 'opener', 'origin', 'parent', 'print',
  'screen', 'scroll', 'self', 'status', 'stop', 'top'];

export default [
  { ignores: ['build/**', '**/node_modules/**'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'array-callback-return': 'error',
      eqeqeq: ['error', 'always'],
      'no-constructor-return': 'error',
      'no-eval': 'error',
      'no-extend-native': 'error',
      'no-implied-eval': 'error',
      'no-loop-func': 'error',
      'no-new-func': 'error',
      'no-new-wrappers': 'error',
      'no-restricted-globals': ['error', ...confusingBrowserGlobals],
      'no-self-compare': 'error',
      'no-sequences': 'error',
      'no-shadow': 'error',
      'no-template-curly-in-string': 'error',
      'no-throw-literal': 'error',
      'no-unmodified-loop-condition': 'error',
      'no-unreachable-loop': 'error',
      'no-unused-expressions': ['error', { allowTernary: true }],
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'all' }],
      // Only where it fails when it runs: a name used before its declaration in the same scope. A
      // handler may use a name declared further down, as it runs later.
      'no-use-before-define': ['error', { functions: false, classes: false, variables: false }],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  {
    // The page's scripts: browser ES modules, which the build joins into one classic script after
    // the WebAssembly module's code (a module that uses that code's factory, KmitavkaModule,
    // declares it with a global comment).
    files: ['web/**/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    // The page's service worker: a worker script, whose global scope is `self`.
    files: ['web/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    rules: { 'no-restricted-globals': 'off' },
  },
  {
    // Node programs that drive the page in Chromium. The functions they hand to page.evaluate()
    // and waitForFunction() run in the page, hence the browser's globals too.
    files: ['tests/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser },
    },
  },
  {
    files: ['*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
];
