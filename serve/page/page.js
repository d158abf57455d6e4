// The page of a form served by dvk serve: the engine runs on the server;
// this draws the screen it sends on a canvas and sends back keys and the
// mouse as the PC would have them. The messages are in docs/protocol.md.
"use strict";

const script = document.currentScript;
const screen = document.getElementById("screen");
const pointerLayer = document.getElementById("pointer");
const statusLine = document.getElementById("status");
const context = screen.getContext("2d");
const pointerContext = pointerLayer.getContext("2d");

const ServerMessage = { Screen: 1, Rows: 2, Pointer: 3, Bell: 4 };
const ClientMessage = { Key: 1, Move: 2, Press: 3, Release: 4, Close: 5, SaveAsNew: 6 };

let image = null;        // the screen as RGBA
let colours = [];        // 16 [r, g, b]
let indices = null;      // the screen as colour indices, to recolour it
let keys = {};           // PC key name -> [character, scan]
let characterScans = []; // code page 437 byte -> scan code of the key typing it
let unicodeToCp437 = new Map();
let arrow = [];          // the engine's pointer, rows of "B", "W" and " "
let pointerShown = false;
let mouse = { x: 0, y: 0 };
let ended = false;
let applied = 0;         // messages applied, shown on the body for tests
// Binary messages are applied in order, though inflating is asynchronous.
let applying = Promise.resolve();

function setStatus(text, links) {
  statusLine.textContent = text;
  for (const [label, href] of links || []) {
    const a = document.createElement("a");
    a.href = href;
    a.textContent = label;
    statusLine.appendChild(a);
  }
}

// The record was changed by someone else since it was opened: saving again
// would be refused again, so the clerk may keep her values as a new record.
function offerSaveAsNew() {
  const button = document.createElement("button");
  button.id = "save-as-new";
  button.textContent = "Save as a new record";
  button.addEventListener("click", () => {
    button.disabled = true;
    send([ClientMessage.SaveAsNew]);
    screen.focus();
  });
  statusLine.appendChild(button);
}

// The session's socket. A connection that breaks is opened again with the
// session's resume token; what is typed meanwhile waits and is sent then.
let socket = null;
let resumeToken = null;
let waiting = [];        // messages typed while the connection is down
let retryDelay = 250;

function connect() {
  let target = new URL(script.dataset.socket, location.href.replace(/^http/, "ws"));
  if (resumeToken) target = new URL("?resume=" + resumeToken, target);
  const ws = new WebSocket(target);
  socket = ws;
  ws.binaryType = "arraybuffer";
  ws.addEventListener("open", () => setStatus("Connected"));
  ws.addEventListener("close", () => {
    if (ended || ws !== socket) return;
    document.body.dataset.connected = "false";
    setStatus("Connection lost; reconnecting…");
    setTimeout(connect, retryDelay);
    retryDelay = Math.min(2 * retryDelay, 5000);
  });
  ws.addEventListener("message", (event) => { if (ws === socket) receive(event); });
}

function send(bytes) {
  if (socket.readyState === WebSocket.OPEN && document.body.dataset.connected === "true")
    socket.send(new Uint8Array(bytes));
  else if (!ended)
    waiting.push(bytes);
}

function le16(value) { return [value & 0xff, (value >> 8) & 0xff]; }

function receive(event) {
  if (typeof event.data === "string") {
    const message = JSON.parse(event.data);
    if (message.type === "hello") hello(message);
    else if (message.type === "status") {
      setStatus(message.text);
      if (message.saveAsNew) offerSaveAsNew();
    }
    else if (message.type === "end") {
      ended = true;
      document.body.dataset.ended = "true";
      setStatus(message.text, message.links);
    }
    return;
  }
  const bytes = new Uint8Array(event.data);
  applying = applying
    .then(() => apply(bytes))
    .then(() => { document.body.dataset.applied = ++applied; })
    .catch((error) => setStatus("Error: " + error.message));
}

function hello(message) {
  resumeToken = message.resume;
  retryDelay = 250;
  document.body.dataset.connected = "true";
  document.body.dataset.connections = (+document.body.dataset.connections || 0) + 1;
  for (const bytes of waiting.splice(0)) socket.send(new Uint8Array(bytes));
  keys = message.keys;
  characterScans = message.characterScans;
  message.unicode.forEach((point, code) => { if (!unicodeToCp437.has(point)) unicodeToCp437.set(point, code); });
  arrow = message.pointer;
}

async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function paintRows(first, count) {
  const width = screen.width;
  for (let y = first; y < first + count; ++y) {
    for (let x = 0; x < width; ++x) {
      const c = colours[indices[y * width + x]];
      const at = 4 * (y * width + x);
      image.data[at] = c[0];
      image.data[at + 1] = c[1];
      image.data[at + 2] = c[2];
      image.data[at + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0, 0, first, width, count);
}

async function apply(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  switch (bytes[0]) {
    case ServerMessage.Screen: {
      const width = view.getUint16(1, true), height = view.getUint16(3, true);
      colours = [];
      for (let i = 0; i < 16; ++i) colours.push([bytes[5 + 3 * i], bytes[6 + 3 * i], bytes[7 + 3 * i]]);
      if (screen.width !== width || screen.height !== height || !image) {
        screen.width = pointerLayer.width = width;
        screen.height = pointerLayer.height = height;
        image = context.createImageData(width, height);
        indices = new Uint8Array(width * height);
      }
      paintRows(0, height);
      break;
    }
    case ServerMessage.Rows: {
      const runs = view.getUint16(1, true);
      const packed = await inflate(bytes.subarray(3 + 4 * runs));
      const width = screen.width;
      let at = 0;
      for (let r = 0; r < runs; ++r) {
        const first = view.getUint16(3 + 4 * r, true), count = view.getUint16(5 + 4 * r, true);
        for (let y = first; y < first + count; ++y) {
          for (let x = 0; x < width; x += 2, ++at) {
            indices[y * width + x] = packed[at] >> 4;
            indices[y * width + x + 1] = packed[at] & 15;
          }
        }
        paintRows(first, count);
      }
      break;
    }
    case ServerMessage.Pointer:
      pointerShown = bytes[1] !== 0;
      screen.style.cursor = pointerShown ? "none" : "default";
      drawPointer();
      break;
    case ServerMessage.Bell:
      break;
  }
}

function drawPointer() {
  pointerContext.clearRect(0, 0, pointerLayer.width, pointerLayer.height);
  if (!pointerShown) return;
  arrow.forEach((row, dy) => {
    for (let dx = 0; dx < row.length; ++dx) {
      if (row[dx] === " ") continue;
      pointerContext.fillStyle = row[dx] === "B" ? "#000" : "#fff";
      pointerContext.fillRect(mouse.x + dx, mouse.y + dy, 1, 1);
    }
  });
}

// The keys that are not text, by KeyboardEvent.key, as the PC names them.
const specialKeys = {
  Escape: "Escape", Backspace: "Backspace", Tab: "Tab", Enter: "Enter",
  Home: "Home", End: "End", PageUp: "PgUp", PageDown: "PgDn", Insert: "Ins", Delete: "Del",
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
};
for (let n = 1; n <= 12; ++n) specialKeys["F" + n] = "F" + n;

// Letters, digits, - and = as Ctrl and Alt combine them, by KeyboardEvent.code.
function combiningKeyName(code) {
  let m = /^Key([A-Z])$/.exec(code) || /^Digit([0-9])$/.exec(code);
  if (m) return m[1];
  if (code === "Minus") return "-";
  if (code === "Equal") return "=";
  return null;
}

// The PC key of a key press, as the window finds it: Alt before Ctrl,
// Ctrl before Shift, and a Shift combination the PC does not tell apart
// gives the plain key. Null for text, which goes by its character.
function pcKeyFor(event) {
  let base = specialKeys[event.key];
  if (!base) {
    if (!event.altKey && !event.ctrlKey) return null;
    base = combiningKeyName(event.code);
    if (!base) return null;
  }
  const prefix = event.altKey ? "Alt+" : event.ctrlKey ? "Ctrl+" : event.shiftKey ? "Shift+" : "";
  return keys[prefix + base] || (prefix === "Shift+" ? keys[base] : null) || null;
}

screen.addEventListener("keydown", (event) => {
  if (ended) return;
  const key = pcKeyFor(event);
  if (key) {
    send([ClientMessage.Key, key[0], key[1], event.shiftKey ? 1 : 0]);
    event.preventDefault();
    return;
  }
  if (event.key.length > 0 && [...event.key].length === 1 && !event.ctrlKey && !event.altKey) {
    const code = unicodeToCp437.get(event.key.codePointAt(0));
    if (code !== undefined && code !== 0) send([ClientMessage.Key, code, characterScans[code], event.shiftKey ? 1 : 0]);
    event.preventDefault();
    return;
  }
  // Browser shortcuts the form does not use go to the form all the same.
  if (event.ctrlKey || event.altKey) event.preventDefault();
});

function screenPoint(event) {
  const box = screen.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * screen.width / box.width);
  const y = Math.floor((event.clientY - box.top) * screen.height / box.height);
  return { x: Math.max(0, Math.min(screen.width - 1, x)), y: Math.max(0, Math.min(screen.height - 1, y)) };
}

const buttonBits = [1, 4, 2];  // left, middle, right as the mouse driver numbers them

screen.addEventListener("mousemove", (event) => {
  mouse = screenPoint(event);
  send([ClientMessage.Move, ...le16(mouse.x), ...le16(mouse.y)]);
  drawPointer();
});
screen.addEventListener("mousedown", (event) => {
  screen.focus();
  mouse = screenPoint(event);
  if (event.button <= 2) send([ClientMessage.Press, buttonBits[event.button], ...le16(mouse.x), ...le16(mouse.y)]);
  event.preventDefault();
});
screen.addEventListener("mouseup", (event) => {
  mouse = screenPoint(event);
  if (event.button <= 2) send([ClientMessage.Release, buttonBits[event.button], ...le16(mouse.x), ...le16(mouse.y)]);
});
screen.addEventListener("contextmenu", (event) => event.preventDefault());
window.addEventListener("pagehide", () => {
  if (socket.readyState === WebSocket.OPEN) socket.send(new Uint8Array([ClientMessage.Close]));
});
window.addEventListener("load", () => screen.focus());
connect();
screen.focus();
