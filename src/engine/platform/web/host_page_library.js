// The page side of Engine::Web::BrowserHostPage (linked with --js-library): reading window.vantorHost
// and the browser, calling the page's functions, describing the user agent, and window.vantor, the
// handle the page uses to reach objects of the game by name. The API is documented in host_page_web.h.
mergeInto(LibraryManager.library, {
  // The browser as {"device": {model, vendor}, "os": {name, version}, "browser": {name, version}},
  // from a user-agent text and, where the browser has it, navigator.userAgentData (its brands and
  // platform; the high-entropy values need a promise and are not waited for). Unknown members are left out.
  $vantorDescribeUserAgent: function (ua, uaData) {
    ua = String(ua || "");
    var device = {}, os = {}, browser = {};
    var m;
    var match = function (re) { var r = re.exec(ua); return r ? r[1] : null; };

    // Operating system.
    if ((m = match(/Windows NT ([0-9.]+)/))) {
      var windows = { "5.1": "XP", "6.0": "Vista", "6.1": "7", "6.2": "8", "6.3": "8.1", "10.0": "10" };
      os.name = "Windows";
      os.version = windows[m] || m;
    } else if ((m = match(/Android ([0-9][0-9._]*)/)) || /Android/.test(ua)) {
      os.name = "Android";
      if (m) os.version = m;
    } else if ((m = match(/(?:iPhone|CPU) OS ([0-9_]+)/))) {
      os.name = "iOS";
      os.version = m.replace(/_/g, ".");
    } else if ((m = match(/Mac OS X ([0-9_.]+)/))) {
      os.name = "macOS";
      os.version = m.replace(/_/g, ".");
    } else if (/CrOS/.test(ua)) {
      os.name = "Chrome OS";
      if ((m = match(/CrOS [^ ]+ ([0-9.]+)/))) os.version = m;
    } else if (/Linux/.test(ua)) {
      os.name = "Linux";
    }
    if (!os.name && uaData && uaData.platform) os.name = String(uaData.platform);

    // Device.
    if ((m = match(/(iPhone|iPad|iPod)/))) {
      device.model = m;
      device.vendor = "Apple";
    } else if (os.name === "macOS" && /Macintosh/.test(ua)) {
      device.model = "Macintosh";
      device.vendor = "Apple";
    } else if (os.name === "Android") {
      // The first part after "Android n" in the parentheses, without its build id; "wv" (a web view),
      // a language tag and the reduced user agent's "K" name no device.
      var parts = (match(/[(]([^)]*Android[^)]*)[)]/) || "").split(";");
      var after = false;
      for (var p = 0; p < parts.length && !device.model; p++) {
        var part = parts[p].trim();
        if (/^Android/.test(part)) { after = true; continue; }
        if (!after) continue;
        part = part.replace(/ Build\/.*$/, "").trim();
        if (part && part !== "wv" && part !== "K" && part !== "U" && !/^[a-z]{2}([-_][A-Za-z]{2})?$/.test(part))
          device.model = part;
      }
      if (device.model) {
        var vendors = [[/^(SM-|SAMSUNG|Galaxy)/i, "Samsung"], [/^(Pixel|Nexus)/, "Google"],
          [/^(Redmi|Mi |MI |POCO|Xiaomi)/, "Xiaomi"], [/^(HUAWEI|Huawei)/, "Huawei"],
          [/^(moto|Moto|XT[0-9])/, "Motorola"], [/^(LM-|LG)/, "LG"], [/^(CPH|OPPO)/, "OPPO"],
          [/^(ONEPLUS|OnePlus)/, "OnePlus"], [/^Nokia/, "Nokia"], [/^(KF|Kindle)/, "Amazon"]];
        for (var i = 0; i < vendors.length; i++)
          if (vendors[i][0].test(device.model)) { device.vendor = vendors[i][1]; break; }
      }
    }

    // Browser: the more specific names first (they also carry "Chrome" or "Safari").
    var browsers = [["Edge", /(?:Edg|EdgA|EdgiOS|Edge)\/([0-9.]+)/], ["Opera", /(?:OPR|Opera)\/([0-9.]+)/],
      ["Samsung Internet", /SamsungBrowser\/([0-9.]+)/], ["Firefox", /(?:Firefox|FxiOS)\/([0-9.]+)/],
      ["Chrome Headless", /HeadlessChrome\/([0-9.]+)/], ["Chrome", /(?:CriOS|Chrome)\/([0-9.]+)/],
      ["Chromium", /Chromium\/([0-9.]+)/], ["Safari", /Version\/([0-9.]+).*Safari\//]];
    for (var j = 0; j < browsers.length; j++)
      if ((m = match(browsers[j][1]))) { browser.name = browsers[j][0]; browser.version = m; break; }
    if (!browser.name && uaData && uaData.brands) {
      // A brand list without the deliberately meaningless "Not A Brand" entries.
      for (var k = 0; k < uaData.brands.length; k++) {
        var brand = uaData.brands[k];
        if (brand && brand.brand && !/Not.?A.?Brand/i.test(brand.brand) && brand.brand !== "Chromium") {
          browser.name = String(brand.brand);
          browser.version = String(brand.version);
          break;
        }
      }
    }

    var out = {};
    if (device.model || device.vendor) out.device = device;
    if (os.name) out.os = os;
    if (browser.name) out.browser = browser;
    return out;
  },

  // A malloc'd UTF-8 copy of a text (freed by the caller), or 0 for null.
  $vantorHostAllocText: function (text) {
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  // What the page tells: "userAgent" (the description above, as JSON), "query", "cookies", "origin",
  // or a member of window.vantorHost ("apiConfig", "gameConfig") as JSON text; 0 when there is none.
  vantor_host_text__deps: ["$vantorDescribeUserAgent", "$vantorHostAllocText"],
  vantor_host_text: function (what) {
    var key = UTF8ToString(what);
    var text = null;
    try {
      if (key === "userAgent") text = JSON.stringify(vantorDescribeUserAgent(navigator.userAgent, navigator.userAgentData));
      else if (key === "query") text = location.search.substring(location.search.charAt(0) === "?" ? 1 : 0);
      else if (key === "cookies") text = document.cookie;
      else if (key === "origin") text = location.origin && location.origin !== "null" ? location.origin : null;
      else {
        var host = window.vantorHost || {};
        var value = host[key];
        if (value !== undefined && value !== null) text = typeof value === "string" ? value : JSON.stringify(value);
      }
    } catch (e) {
      console.warn("vantorHost." + key + ": " + e);
    }
    return vantorHostAllocText(text);
  },

  // Whether window.vantorHost has a function of that name.
  vantor_host_has_function: function (name) {
    var host = window.vantorHost || {};
    return typeof host[UTF8ToString(name)] === "function" ? 1 : 0;
  },

  // Calls window.vantorHost[method](argument) if the page defined it; the page's errors are only logged.
  vantor_host_call: function (method, argument) {
    var host = window.vantorHost || {};
    var name = UTF8ToString(method);
    if (typeof host[name] !== "function") return;
    try {
      host[name](argument ? UTF8ToString(argument) : undefined);
    } catch (e) {
      console.warn("vantorHost." + name + ": " + e);
    }
  },

  // Gives the player a file: the share sheet where the browser can share it (a phone), else a
  // download through a link. 1 when one of them started.
  vantor_host_offer_file: function (name, bytes, size, type) {
    try {
      var fileName = UTF8ToString(name), mime = UTF8ToString(type);
      var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: mime });
      var file = typeof File === "function" ? new File([blob], fileName, { type: mime }) : null;
      var touch = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
      if (touch && file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file] }).catch(function () {});
        return 1;
      }
      var url = URL.createObjectURL(blob);
      var link = document.createElement("a");
      link.href = url;
      link.download = fileName;
      link.style.display = "none";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      return 1;
    } catch (e) {
      console.warn("the file could not be offered: " + e);
      return 0;
    }
  },

  // Makes window.vantor: send(objectName, method, argument) delivers a message to the game's objects
  // of that name (true when one took it); describeUserAgent(text) shows what the game reads of a user
  // agent (the browser's own without a text).
  vantor_host_install_api__deps: ["$vantorDescribeUserAgent", "$vantorHostAllocText"],
  vantor_host_install_api: function () {
    var api = window.vantor || {};
    api.send = function (objectName, method, argument) {
      var texts = [String(objectName), String(method), argument === undefined || argument === null ? "" : String(argument)];
      var pointers = texts.map(vantorHostAllocText);
      try {
        return Module["_vantor_send"](pointers[0], pointers[1], pointers[2]) !== 0;
      } finally {
        pointers.forEach(function (p) { _free(p); });
      }
    };
    api.describeUserAgent = function (text) {
      return text === undefined ? vantorDescribeUserAgent(navigator.userAgent, navigator.userAgentData)
                                : vantorDescribeUserAgent(text, null);
    };
    window.vantor = api;
  },
});
