// The trace's sounds, heard through Web Audio. The core makes them (48 kHz, two channels, signed
// 16-bit samples interleaved left, right); here they are only copied into an AudioBuffer and
// played, each sound in place of the one still playing. The one AudioContext is made at the first
// sound, in the key press or click that asks for it (browsers start a context only then), asking
// for the least latency the device allows: what is heard follows the key at once.
//
// Where the browser gives no sound (no Web Audio, no sound device, a context that does not start
// soon), the sound is left out and whenNoSound's report is made once; nothing waits for a sound.
const sampleRate = 48000;
const channels = 2;
// How long a context may take to start before the page takes it that no sound can be played.
const startWaitMs = 1000;

let context = null;
let unavailable = false;
let playing = null;
let report = () => {};

// `noSound` is called once, when it turns out that no sound can be played.
export function whenNoSound(noSound) {
  report = noSound;
}

export const soundUnavailable = () => unavailable;

function giveUp() {
  if (unavailable) return;
  unavailable = true;
  stopSound();
  report();
}

function audioContext() {
  if (context || unavailable) return context;
  try {
    context = new window.AudioContext({ latencyHint: 0 });
  } catch {
    giveUp();
    return null;
  }
  if (context.state !== 'running') {
    // Asked for in a user's gesture, a context starts at once where it can; resume() may also
    // never settle (no device), so only the state is waited for.
    context.resume().catch(() => {});
    setTimeout(() => {
      if (context.state !== 'running') giveUp();
    }, startWaitMs);
  }
  return context;
}

// The samples (an Int16Array, two per frame) as the two channels of an AudioBuffer: { frames,
// left, right }.
export function channelsOf(samples, frames) {
  const left = new Float32Array(frames);
  const right = new Float32Array(frames);
  for (let i = 0; i < frames; ++i) {
    left[i] = samples[2 * i] / 32768;
    right[i] = samples[2 * i + 1] / 32768;
  }
  return { frames, left, right };
}

// Plays the channels (channelsOf's) in place of the sound that still plays. Returns at once.
export function playChannels({ frames, left, right }) {
  const audio = audioContext();
  if (!audio || frames === 0) return;
  stopSound();
  try {
    const buffer = audio.createBuffer(channels, frames, sampleRate);
    buffer.copyToChannel(left, 0);
    buffer.copyToChannel(right, 1);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.addEventListener('ended', () => {
      if (playing === source) playing = null;
    });
    source.start();
    playing = source;
  } catch {
    giveUp();
  }
}

// Plays `frames` frames of the samples (an Int16Array, two per frame) in place of the sound that
// still plays. Returns at once.
export function playSamples(samples, frames) {
  if (!unavailable) playChannels(channelsOf(samples, frames));
}

// Silence: the sound that plays stops.
export function stopSound() {
  if (!playing) return;
  const source = playing;
  playing = null;
  try {
    source.stop();
  } catch {
    // it had ended
  }
  source.disconnect();
}
