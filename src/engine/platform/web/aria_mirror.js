// The page side of the ARIA mirror (aria_mirror.h): keeps one transparent element per entry in the
// layer over the canvas, applies the updates the engine sends (aria_diff.h), and queues what the
// page does on those elements (presses, focus, typing, keys of text fields) for the engine's next
// frame. Pointer and touch input on an element is passed on to the canvas, so the engine sees it
// exactly as if the element were not there.
var VantorAriaLibrary = {
  $VantorAria: {
    state: null,

    // The look of the layer: nothing of it is seen, but it lies where the controls are drawn.
    style: ".vantor-a11y-layer{position:fixed;left:0;top:0;width:0;height:0;overflow:visible;pointer-events:none;z-index:1}" +
      ".vantor-a11y-node{position:absolute;box-sizing:border-box;margin:0;padding:0;border:0;background:transparent;" +
      "color:transparent;font:16px/1.2 sans-serif;overflow:hidden;outline:none;caret-color:transparent;" +
      "-webkit-appearance:none;appearance:none;text-align:left;-webkit-tap-highlight-color:transparent;" +
      "user-select:none;-webkit-user-select:none}" +
      ".vantor-a11y-node::selection{background:transparent}" +
      ".vantor-a11y-control{pointer-events:auto;cursor:pointer;z-index:2}" +
      // A link lies in a text, which the game may draw over a control without covering it for the pointer.
      ".vantor-a11y-node[role=link]{z-index:1}" +
      ".vantor-a11y-live{position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);" +
      "white-space:nowrap}",

    attach: function (layerSelector, canvasSelector) {
      var layer = document.querySelector(layerSelector);
      if (!layer) {
        layer = document.createElement("div");
        if (layerSelector.charAt(0) === "#") layer.id = layerSelector.slice(1);
        document.body.appendChild(layer);
      }
      layer.classList.add("vantor-a11y-layer");
      layer.setAttribute("role", "main");
      if (!document.getElementById("vantor-a11y-style")) {
        var style = document.createElement("style");
        style.id = "vantor-a11y-style";
        style.textContent = VantorAria.style;
        document.head.appendChild(style);
      }
      var live = document.createElement("div");
      live.className = "vantor-a11y-live";
      live.setAttribute("aria-live", "polite");
      layer.appendChild(live);
      var s = VantorAria.state = {
        layer: layer, live: live, canvas: document.querySelector(canvasSelector),
        elements: new Map(), entries: new Map(), actions: [], settingFocus: false,
        onResize: function () { VantorAria.placeAll(); },
        onFocusIn: function (e) {
          var key = e.target && e.target.vantorKey;
          if (key && !s.settingFocus) s.actions.push([2, key, "", 0]);
        },
      };
      window.addEventListener("resize", s.onResize);
      layer.addEventListener("focusin", s.onFocusIn);
    },

    detach: function () {
      var s = VantorAria.state;
      if (!s) return;
      window.removeEventListener("resize", s.onResize);
      s.layer.removeEventListener("focusin", s.onFocusIn);
      s.elements.forEach(function (el) { el.remove(); });
      s.live.remove();
      VantorAria.state = null;
    },

    // The element of an entry: a real input for a text field (the phone's keyboard opens on it), a
    // native button or paragraph where the role has one, a div otherwise; its role is set by role().
    create: function (entry) {
      var s = VantorAria.state, el;
      if (entry.role === "textbox") {
        el = document.createElement("input");
        el.autocomplete = entry.password ? "current-password" : "off";
        el.spellcheck = false;
      } else if (entry.role === "button") {
        el = document.createElement("button");
        el.type = "button";
      } else {
        el = document.createElement(entry.role === "text" ? "p" : "div");
      }
      el.vantorKey = entry.key;
      el.className = "vantor-a11y-node";
      s.elements.set(entry.key, el);
      return el;
    },

    // Gives an element its entry's role in place: the ARIA role where the element's own differs, and
    // for a control the listeners that pass its input on (once).
    role: function (el, entry) {
      var own = { BUTTON: "button", INPUT: "textbox", P: "text" }[el.tagName];
      if (own === entry.role) el.removeAttribute("role");
      else if (el.getAttribute("role") !== entry.role) el.setAttribute("role", entry.role);
      if (entry.role === "dialog") el.setAttribute("aria-modal", "true");
      else el.removeAttribute("aria-modal");
      var control = entry.role !== "text" && entry.role !== "heading" && entry.role !== "dialog";
      el.classList.toggle("vantor-a11y-control", control);
      if (el.tagName === "DIV") {
        if (control) el.tabIndex = 0;
        else el.removeAttribute("tabindex");
      }
      if (control && !el.vantorListening) {
        el.vantorListening = true;
        VantorAria.listen(el, el.tagName === "INPUT");
      }
    },

    // Pointer and touch on an element go on to the canvas; presses that came from no pointer (a
    // screen reader's, a script's) are queued as presses of the control.
    listen: function (el, field) {
      var s = VantorAria.state;
      var forward = function (e) {
        if (!s.canvas) return;
        var copy;
        if (e.type === "wheel") {
          e.preventDefault();
          copy = new WheelEvent(e.type, e);
        } else {
          copy = new MouseEvent(e.type, e);
        }
        s.canvas.dispatchEvent(copy);
      };
      el.addEventListener("mousedown", forward);
      el.addEventListener("mousemove", forward);
      el.addEventListener("wheel", forward, { passive: false });
      el.addEventListener("contextmenu", function (e) { e.preventDefault(); });
      el.addEventListener("click", function (e) {
        e.preventDefault();
        if (e.detail > 0) return;  // a real pointer's click: the canvas had its press and release
        s.actions.push([1, el.vantorKey, "", 0]);
      });
      if (field) {
        // Typing edits the input itself; its text goes to the engine's field. Keys that leave or
        // submit the field go to the engine in order with the text.
        el.addEventListener("input", function () {
          var caret = Array.from(el.value.slice(0, el.selectionStart || 0)).length;
          s.actions.push([3, el.vantorKey, el.value, caret]);
        });
        el.addEventListener("keydown", function (e) {
          e.stopPropagation();
          if (["Tab", "Enter", "Escape", "ArrowUp", "ArrowDown"].indexOf(e.key) < 0) return;
          e.preventDefault();
          s.actions.push([4, el.vantorKey, e.key, e.shiftKey ? 1 : 0]);
        });
        return;  // a touch focuses the input (the phone's keyboard opens); its mouse events follow
      }
      var touch = function (e) {
        // No emulated mouse events or click after the touch; a touch the browser does not let the
        // page cancel (it is scrolling) is only passed on.
        if (e.cancelable) e.preventDefault();
        if (!s.canvas) return;
        s.canvas.dispatchEvent(new TouchEvent(e.type, {
          bubbles: true, cancelable: true, touches: Array.from(e.touches),
          targetTouches: Array.from(e.targetTouches), changedTouches: Array.from(e.changedTouches),
        }));
      };
      ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function (type) {
        el.addEventListener(type, touch, { passive: false });
      });
    },

    // Names, states and values of one element.
    describe: function (el, entry) {
      var label = entry.role === "textbox" || entry.role === "slider" || entry.role === "dialog";
      if (label) {
        if (el.getAttribute("aria-label") !== entry.name) el.setAttribute("aria-label", entry.name);
      } else {
        el.removeAttribute("aria-label");
        if (el.textContent !== entry.name) el.textContent = entry.name;
      }
      var set = function (name, value) {
        if (value === undefined || value === null) el.removeAttribute(name);
        else if (el.getAttribute(name) !== String(value)) el.setAttribute(name, String(value));
      };
      set("aria-level", entry.level);
      set("aria-checked", entry.checked === undefined ? null : entry.checked);
      set("aria-disabled", entry.disabled ? "true" : null);
      if (entry.role === "slider") {
        set("aria-valuenow", entry.value);
        set("aria-valuemin", entry.min);
        set("aria-valuemax", entry.max);
        set("aria-valuetext", entry.valueText);
      }
      if (entry.role === "textbox") {
        el.type = entry.password ? "password" : "text";
        if (el.value !== entry.text) el.value = entry.text;
      }
    },

    // Places an element over its control: window pixels of the canvas to CSS pixels of the page,
    // relative to the dialog it lies in.
    place: function (el) {
      var s = VantorAria.state, entry = s.entries.get(el.vantorKey);
      if (!entry || !s.canvas) return;
      var r = s.canvas.getBoundingClientRect();
      var sx = r.width / Math.max(s.canvas.width, 1), sy = r.height / Math.max(s.canvas.height, 1);
      var x = r.left + entry.x * sx, y = r.top + entry.y * sy;
      var parent = entry.parent && s.entries.get(entry.parent);
      if (parent) {
        x -= r.left + parent.x * sx;
        y -= r.top + parent.y * sy;
      }
      var style = el.style, px = function (v) { return Math.round(v * 100) / 100 + "px"; };
      style.left = px(x);
      style.top = px(y);
      style.width = px(entry.w * sx);
      style.height = px(entry.h * sy);
      style.fontSize = px(Math.max(8, Math.min(entry.h * sy * 0.5, 32)));
    },

    placeAll: function () {
      var s = VantorAria.state;
      if (s) s.elements.forEach(function (el) { VantorAria.place(el); });
    },

    apply: function (update) {
      var s = VantorAria.state;
      if (!s) return;
      var active = document.activeElement;
      (update.remove || []).forEach(function (key) {
        var el = s.elements.get(key);
        if (el) el.remove();
        s.elements.delete(key);
        s.entries.delete(key);
      });
      (update.set || []).forEach(function (entry) {
        var el = s.elements.get(entry.key);
        // Only a control that becomes or stops being a text field needs another element.
        if (el && (el.tagName === "INPUT") !== (entry.role === "textbox")) {
          el.remove();
          el = null;
        }
        if (!el) el = VantorAria.create(entry);
        s.entries.set(entry.key, entry);
        VantorAria.role(el, entry);
        VantorAria.describe(el, entry);
      });
      var created = (update.set || []).some(function (entry) { return !s.elements.get(entry.key).isConnected; });
      if (update.order) s.order = update.order;
      if ((update.order || created) && s.order) VantorAria.arrange(s.order);
      if (update.set || update.order) VantorAria.placeAll();
      if (active && active.vantorKey && document.activeElement !== active && active.isConnected) {
        VantorAria.focus(active);  // moving an element in the page drops its focus
      }
      if (update.focus) {
        var focused = s.elements.get(update.focus);
        if (focused && document.activeElement !== focused) VantorAria.focus(focused);
      }
    },

    // Puts each element in its dialog (or the layer), in reading order.
    arrange: function (order) {
      var s = VantorAria.state, next = new Map();
      order.forEach(function (key) {
        var entry = s.entries.get(key), el = s.elements.get(key);
        if (!entry || !el) return;
        var container = (entry.parent && s.elements.get(entry.parent)) || s.layer;
        var index = next.get(container) || 0;
        if (container.children[index] !== el) container.insertBefore(el, container.children[index] || null);
        next.set(container, index + 1);
      });
      // The live region stays inside the open dialog, where a screen reader still listens.
      var top = s.layer;
      order.forEach(function (key) {
        var entry = s.entries.get(key);
        if (entry && entry.role === "dialog") top = s.elements.get(key) || top;
      });
      if (s.live.parentNode !== top || s.live !== top.lastElementChild) top.appendChild(s.live);
    },

    focus: function (el) {
      var s = VantorAria.state;
      s.settingFocus = true;
      try {
        el.focus({ preventScroll: true });
      } finally {
        s.settingFocus = false;
      }
    },
  },

  vantor_aria_attach__deps: ["$VantorAria"],
  vantor_aria_attach: function (layerSelector, canvasSelector) {
    VantorAria.attach(UTF8ToString(layerSelector), UTF8ToString(canvasSelector));
  },

  vantor_aria_detach__deps: ["$VantorAria"],
  vantor_aria_detach: function () { VantorAria.detach(); },

  vantor_aria_apply__deps: ["$VantorAria"],
  vantor_aria_apply: function (update) { VantorAria.apply(JSON.parse(UTF8ToString(update))); },

  vantor_aria_announce__deps: ["$VantorAria"],
  vantor_aria_announce: function (text) {
    var s = VantorAria.state;
    if (!s) return;
    if (!text || !HEAPU8[text]) {  // an empty line: the lines so far are withdrawn
      s.live.replaceChildren();
      return;
    }
    var line = document.createElement("p");
    line.textContent = UTF8ToString(text);
    s.live.appendChild(line);
    while (s.live.children.length > 5) s.live.removeChild(s.live.firstChild);
  },

  vantor_aria_language: function (code) { document.documentElement.lang = UTF8ToString(code); },

  vantor_aria_next_action__deps: ["$VantorAria", "malloc"],
  vantor_aria_next_action: function (keyOut, textOut, numberOut) {
    var s = VantorAria.state;
    if (!s || s.actions.length === 0) return 0;
    var action = s.actions.shift();
    var copy = function (text) {
      var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
      stringToUTF8(text, out, size);
      return out;
    };
    HEAP32[keyOut >> 2] = copy(action[1]);
    HEAP32[textOut >> 2] = copy(action[2]);
    HEAP32[numberOut >> 2] = action[3];
    return action[0];
  },
};

mergeInto(LibraryManager.library, VantorAriaLibrary);
