// What a screen reader hears as it happens: the page's polite live region says each change of the
// picture (a graph drawn, the picture erased, a fault) in the words of the picture's description;
// a fault's message is the stop box's, in the platform's English.
import { $ } from './dom.js';

const region = $('obrazek-hlaseni');
const faultLanguage = $('messageBox-text').dataset.stopLang;

// Each announcement is a new paragraph in place of the last one, so that the same words are said
// again when they come again (the picture erased twice); the region holds one paragraph only.
export function announce(text, fault) {
  const said = document.createElement('p');
  said.textContent = text;
  if (fault) {
    const message = document.createElement('span');
    message.lang = faultLanguage;
    message.textContent = fault;
    said.append(text ? ' ' : '', message);
  }
  region.replaceChildren(said);
}
