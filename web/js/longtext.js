// A field's very long text (a pasted million characters) is held in part: the field shows a stretch
// of the text around the caret and the rest waits beside it. The browser lays a field's whole text
// out again at every key that changes it, which for a million characters takes a good part of a
// second; a stretch of a few thousand characters costs what a short text costs. The commands read
// and set the whole text (fieldText, setFieldText).
//
// Typing, deleting and moving by a character act on the stretch, which moves with the selection.
// Home and End go to the start and the end of the whole text. Whatever may reach further (a
// selection to the start or the end, the word keys, select all, undo, a double or triple click,
// the context menu) is given the whole text first, which costs that one key its layout; the text
// is held in part again after it.
const longText = 20000; // a longer text is held in part
const stretch = 8000; // characters of it in the field, about the selection
const margin = 1000; // the selection stays this far from an edge of the stretch with text beyond

// The field → the text before and after its stretch.
const beside = new WeakMap();

export function fieldText(field) {
  const part = beside.get(field);
  return part ? part.before + field.value + part.after : field.value;
}

export function setFieldText(field, text) {
  beside.delete(field);
  field.value = text;
  holdInPart(field);
}

// The whole text in the field again, the selection where it was in it.
function showWhole(field) {
  const part = beside.get(field);
  if (!part) return;
  beside.delete(field);
  const { selectionStart: start, selectionEnd: end, selectionDirection: direction } = field;
  field.value = part.before + field.value + part.after;
  field.setSelectionRange(part.before.length + start, part.before.length + end, direction);
}

// Selects the whole text (a field does as it gets the focus).
export function selectWhole(field) {
  showWhole(field);
  if (field.selectionStart !== 0 || field.selectionEnd !== field.value.length) field.select();
}

// Selects from `start` to `end` of the whole text (a caret where they are equal), the stretch about
// the selection.
function showAround(field, start, end, direction = 'none') {
  const text = fieldText(field);
  const lowHalf = (i) => i > 0 && i < text.length && (text.charCodeAt(i) & 0xfc00) === 0xdc00;
  let from = Math.max(0, start - stretch / 2);
  let to = Math.min(text.length, end + stretch / 2);
  // Never between the two halves of a character.
  if (lowHalf(from)) --from;
  if (lowHalf(to)) ++to;
  if (from > 0 || to < text.length) {
    beside.set(field, { before: text.slice(0, from), after: text.slice(to) });
    field.value = text.slice(from, to);
  } else if (beside.delete(field)) {
    field.value = text;
  }
  field.setSelectionRange(start - from, end - from, direction);
}

// In a long text the stretch follows the selection when it nears an edge with text beyond, and
// shrinks back about it when it has grown (by typing, or the whole text shown); a short text is
// shown whole.
function holdInPart(field) {
  const part = beside.get(field);
  const before = part ? part.before.length : 0;
  const after = part ? part.after.length : 0;
  if (before + field.value.length + after <= longText) {
    showWhole(field);
    return;
  }
  const { selectionStart: start, selectionEnd: end, selectionDirection: direction } = field;
  const nearStart = before > 0 && start < margin;
  const nearEnd = after > 0 && field.value.length - end < margin;
  const grown = field.value.length > 2 * stretch + (end - start);
  if (nearStart || nearEnd || grown) showAround(field, before + start, before + end, direction);
}

// Keys that act on the stretch as on the whole text: a character typed, Backspace and Delete, a
// move by one character (also selecting), keys that leave the field or change nothing in it (a
// modifier alone, Alt for the menu bar), and cut, copy and paste, which act on the selection
// (inside the stretch).
function staysInStretch(event) {
  if (['Alt', 'Control', 'Shift', 'Meta'].includes(event.key)) return true;
  const command = event.ctrlKey || event.altKey || event.metaKey;
  if (['ArrowLeft', 'ArrowRight', 'Backspace', 'Delete'].includes(event.key)) return !command;
  if (event.key.length === 1) return !command || (event.ctrlKey && 'cxv'.includes(event.key.toLowerCase()));
  return !/^(Arrow|Page|Home$|End$)/.test(event.key) && !command;
}

export function holdLongTexts(fields) {
  for (const field of fields) {
    field.addEventListener('keydown', (event) => {
      // Before the key acts, so that a key held down (no keyup between) never meets an edge.
      if (staysInStretch(event)) {
        holdInPart(field);
        return;
      }
      if (!beside.has(field)) return;
      if ((event.key === 'Home' || event.key === 'End') && !event.shiftKey && !event.altKey) {
        event.preventDefault();
        const at = event.key === 'Home' ? 0 : fieldText(field).length;
        showAround(field, at, at);
        return;
      }
      showWhole(field);
    });
    field.addEventListener('input', () => holdInPart(field));
    field.addEventListener('keyup', () => holdInPart(field));
    field.addEventListener('mousedown', (event) => {
      if (event.button !== 0 || event.detail > 1) showWhole(field);
    });
    field.addEventListener('mouseup', (event) => {
      if (event.button === 0 && event.detail === 1) holdInPart(field);
    });
    field.addEventListener('contextmenu', () => showWhole(field));
  }
}
