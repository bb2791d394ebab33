/*
 * Holds the remote view's page as style, markup and script constants and joins them once into the
 * HTML and the policy header that goes with it. In the browser the script opens the event stream
 * with the token from the page's own address; each message that parses carries the whole state,
 * which stamp() dates and draw() shows. Three seconds without a message reopen the stream. When
 * the browser gives the stream up, a fetch of the same address learns why: 403 stops the page for
 * good, 503 makes it wait ten seconds.
 */
#include "remote/remote_page.h"

#include <QCryptographicHash>

namespace zk::remote {
namespace {

// Phone first: the engine speed as large as the width allows, the four bars below it (beside it
// in landscape), the page's words in the program's language. While the guide runs, the screw to
// turn now and its difference stand largest, above a smaller engine speed.
constexpr char kStyle[] = R"css(
*{box-sizing:border-box;margin:0;padding:0}
html,body{height:100%;background:#10151c;color:#e8edf3;font-family:system-ui,sans-serif}
#app{display:flex;flex-direction:column;height:100%;padding:2vmin 3vmin;gap:2vmin}
header{display:flex;justify-content:space-between;align-items:baseline;font-size:4vmin;color:#9fb0c4}
#status{font-weight:bold}
#status.bad{color:#ff7a6b}
#vacuum,#instrument,#other{flex:1;display:flex;flex-direction:column;gap:2vmin;min-height:0}
[hidden]{display:none!important}
#speed{text-align:center;line-height:1}
#rpm{font-size:22vmin;font-weight:bold;font-variant-numeric:tabular-nums}
#rpmUnit{font-size:6vmin;color:#9fb0c4;margin-left:1vmin}
#info{display:flex;justify-content:space-between;font-size:4.5vmin;color:#c9d4e0}
#guide{text-align:center;line-height:1.1}
#screw{font-size:11vmin;font-weight:bold}
#screwSides{font-size:4.5vmin;color:#9fb0c4}
#screwDiff{font-size:20vmin;font-weight:bold;font-variant-numeric:tabular-nums}
#screwWay{font-size:7vmin;font-weight:bold;color:#ff7a6b}
#guide.within #screwWay{color:#5ee07a}
#guide.done #screw{color:#10151c;background:#5ee07a;border-radius:2vmin;padding:1vmin 0}
#vacuum.guided #rpm{font-size:9vmin}
#ready{text-align:center;font-size:9vmin;font-weight:bold;color:#10151c;background:#5ee07a;border-radius:2vmin}
#bars{flex:1;display:flex;gap:3vmin;min-height:30vmin}
.ch{flex:1;display:flex;flex-direction:column;align-items:stretch;gap:1vmin;min-width:0}
.track{position:relative;flex:1;background:#1d2631;border-radius:1.5vmin;overflow:hidden}
.band{position:absolute;left:0;right:0;background:#27513a}
.zero{position:absolute;left:0;right:0;top:50%;height:2px;background:#e8edf3}
.bar{position:absolute;left:18%;right:18%;background:#5ee07a;border-radius:1vmin}
.bar.out{background:#ff7a6b}
.dev{text-align:center;font-size:7vmin;font-weight:bold;font-variant-numeric:tabular-nums}
.peak,.name{text-align:center;font-size:4vmin;color:#9fb0c4}
.ch.ref .name{color:#10151c;background:#e8c14a;border-radius:1vmin}
.ch.off{opacity:.35}
#instrument{justify-content:center;align-items:center;text-align:center}
.reading .value{font-size:24vmin;font-weight:bold;font-variant-numeric:tabular-nums;line-height:1}
.reading .unit{font-size:9vmin;color:#9fb0c4;margin-left:2vmin}
.reading .verdict{font-size:7vmin}
.reading+.reading .value{font-size:14vmin}
#other{justify-content:center;align-items:center;font-size:6vmin;color:#9fb0c4}
#nodata{position:fixed;left:0;right:0;top:40%;text-align:center;font-size:11vmin;font-weight:bold;color:#ff7a6b;background:rgba(16,21,28,.85);padding:3vmin 0}
.stale #vacuum,.stale #instrument{opacity:.25}
@media (orientation:landscape){
#vacuum{flex-direction:row}
#left{flex:0 0 45%;display:flex;flex-direction:column;justify-content:center;gap:3vmin}
#rpm{font-size:24vmin}
}
@media (orientation:portrait){#left{display:flex;flex-direction:column;gap:2vmin}}
)css";

// The skeleton the script fills. Its ids are the keys of the script's lookups and the style's
// selectors, so a renamed id must change in all three. #bars and #instrument are empty here
// because the script builds their children: four channels at load, and one row per reading as
// readings come. In a channel, zero is at half height and the scale reaches three tolerances, or
// the largest deviation if that is more. With tolerance 10 and a largest deviation of +15 the
// range is 30, so that bar starts at 25 % and is 25 % high, ending on the zero line.
constexpr char kBody[] = R"html(<div id="app">
<header><span>ZELKOR-II</span><span id="status"></span></header>
<section id="vacuum" hidden>
<div id="left">
<div id="guide" hidden><div id="screw"></div><div id="screwSides"></div>
<div id="screwDiff"></div><div id="screwWay"></div></div>
<div id="speed"><span id="rpm">---</span><span id="rpmUnit"></span></div>
<div id="info"><span id="reference"></span><span id="tolerance"></span></div>
<div id="ready" hidden>READY!</div>
</div>
<div id="bars"></div>
</section>
<section id="instrument" hidden></section>
<section id="other"></section>
<div id="nodata" hidden></div>
</div>)html";

// Everything from the program is put in with textContent: plain text, never markup.
constexpr char kScript[] = R"js(
'use strict';
(function () {
  var WORDS = {
    de: {rpm: 'U/min', nodata: 'keine Daten', wait: 'Verbindung \u2026', live: 'live',
         lost: 'getrennt', ref: 'Bezug: Zylinder ', mid: 'Bezug: Mitte', tol: 'Toleranz \u00b1',
         cyl: 'Zyl. ', other: 'keine Messung', gone: 'kein Tester', delayed: 'verz\u00f6gert',
         newcode: 'Neuen Code scannen', refused: 'Fernanzeige neu gestartet',
         full: 'h\u00f6chstens 8 Zuschauer', later: 'gleich neuer Versuch',
         screw: 'Schraube ', done: 'Fertig', against: ' gegen ',
         msgGuideLower: '\u25bc weniger Unterdruck', msgGuideRaise: '\u25b2 mehr Unterdruck',
         msgGuideHold: 'halten: in Toleranz', decimal: ','},
    en: {rpm: 'rpm', nodata: 'no data', wait: 'connecting \u2026', live: 'live',
         lost: 'disconnected', ref: 'reference: cylinder ', mid: 'reference: middle',
         tol: 'tolerance \u00b1', cyl: 'cyl. ', other: 'no measurement', gone: 'no tester',
         delayed: 'delayed', newcode: 'scan the new code', refused: 'remote view restarted',
         full: 'at most 8 viewers', later: 'trying again shortly',
         screw: 'screw ', done: 'done', against: ' against ',
         msgGuideLower: '\u25bc less vacuum', msgGuideRaise: '\u25b2 more vacuum',
         msgGuideHold: 'hold: within tolerance', decimal: '.'}
  };
  var lang = (navigator.language || '').slice(0, 2) === 'de' ? 'de' : 'en';
  var token = new URLSearchParams(location.search).get('t') || '';
  var $ = function (id) { return document.getElementById(id); };
  var bars = [];
  var source = null, watchdog = 0, refused = false, heart = 0;
  // How old the state shown is: the program's clock against ours, the smallest difference seen
  // on this link counting as no delay.
  var fastest = Infinity, shownTime = null, live = false;

  function put(el, text) { if (el.textContent !== text) el.textContent = text; }
  function show(el, on) { el.hidden = !on; }
  function element(tag, cls, parent) {
    var e = document.createElement(tag);
    e.className = cls;
    parent.appendChild(e);
    return e;
  }
  function buildBars() {
    for (var i = 0; i < 4; i++) {
      var ch = element('div', 'ch', $('bars'));
      var dev = element('div', 'dev', ch);
      var track = element('div', 'track', ch);
      var bar = {ch: ch, dev: dev, band: element('div', 'band', track),
                 zero: element('div', 'zero', track), bar: element('div', 'bar', track),
                 peak: element('div', 'peak', ch), name: element('div', 'name', ch)};
      bars.push(bar);
    }
  }
  function status(text, bad) {
    put($('status'), text);
    $('status').className = bad ? 'bad' : '';
  }
  function noData(text, big) {
    var w = WORDS[lang];
    live = false;
    show($('nodata'), true);
    put($('nodata'), big || w.nodata);
    document.body.className = 'stale';
    status(text || w.lost, true);
  }
  function age() { return performance.now() - shownTime - fastest; }
  function liveOrDelayed() {
    if (!live) return;
    var late = age() > 2000;
    status(late ? WORDS[lang].delayed : WORDS[lang].live, late);
  }
  function signed(n) { return (n > 0 ? '+' : '') + n; }
  function drawBars(s) {
    var tol = Math.max(1, s.tolerance | 0), range = 3 * tol;
    s.channels.forEach(function (c) { range = Math.max(range, Math.abs(c.deviation | 0)); });
    var pct = function (mbar) { return 50 * mbar / range; };
    for (var i = 0; i < 4; i++) {
      var b = bars[i], c = s.channels[i] || {}, d = c.deviation | 0;
      b.ch.className = 'ch' + (c.active ? '' : ' off') + (s.reference === i + 1 ? ' ref' : '');
      b.band.style.top = (50 - pct(tol)) + '%';
      b.band.style.height = (2 * pct(tol)) + '%';
      b.bar.style.top = (50 - Math.max(0, pct(d))) + '%';
      b.bar.style.height = Math.max(0.8, Math.abs(pct(d))) + '%';
      b.bar.className = 'bar' + (Math.abs(d) > tol ? ' out' : '');
      put(b.dev, c.active ? signed(d) : '\u2013');
      put(b.peak, c.active ? signed(-(c.peak | 0)) + ' mbar' : '\u00a0');
      put(b.name, WORDS[lang].cyl + (i + 1));
    }
  }
  function cylinders(list) {
    return Array.isArray(list) ? list.map(function (c) { return String(c | 0); }).join('+') : '';
  }
  function tenths(n) {
    var r = Math.round(Number(n) * 10) / 10;
    if (!isFinite(r) || r === 0) r = 0;
    return ((r > 0 ? '+' : '') + r.toFixed(1)).replace('.', WORDS[lang].decimal);
  }
  // The screw to turn now, or "done"; the channel figures stay below it.
  function drawGuide(g) {
    var w = WORDS[lang], running = !!g && (g.done === true || !!g.screw);
    show($('guide'), running);
    $('vacuum').className = running ? 'guided' : '';
    if (!running) return;
    var within = g.direction === 'msgGuideHold';
    $('guide').className = g.done === true ? 'done' : (within ? 'within' : '');
    put($('screw'), g.done === true ? w.done : w.screw + String(g.screw));
    put($('screwSides'), g.done === true ? '' :
        w.cyl + cylinders(g.cylinders) + w.against + cylinders(g.against));
    put($('screwDiff'), g.done === true ? '' : tenths(g.difference) + ' mbar');
    var way = /^msgGuide(Lower|Raise|Hold)$/.test(g.direction) ? w[g.direction] : '';
    put($('screwWay'), g.done === true ? '' : way);
  }
  function drawVacuum(s) {
    var w = WORDS[lang];
    drawGuide(s.guide);
    put($('rpm'), s.rpm >= 0 ? String(s.rpm) : '---');
    put($('rpmUnit'), w.rpm);
    put($('reference'), s.reference >= 1 ? w.ref + s.reference : w.mid);
    put($('tolerance'), w.tol + s.tolerance + ' mbar');
    show($('ready'), s.ready === true);
    drawBars(s);
  }
  function drawReadings(list) {
    var box = $('instrument');
    while (box.children.length > list.length) box.removeChild(box.lastChild);
    list.forEach(function (r, i) {
      var row = box.children[i];
      if (!row) {
        row = element('div', 'reading', box);
        element('span', 'value', row);
        element('span', 'unit', row);
        element('div', 'verdict', row);
      }
      put(row.children[0], String(r.value));
      put(row.children[1], String(r.unit));
      put(row.children[2], String(r.verdict));
    });
  }
  function draw(s) {
    lang = s.lang === 'de' ? 'de' : 'en';
    var w = WORDS[lang];
    show($('vacuum'), s.view === 'vacuum');
    show($('instrument'), s.view === 'instrument');
    show($('other'), s.live && s.view !== 'vacuum' && s.view !== 'instrument');
    put($('other'), w.other);
    if (s.view === 'vacuum') drawVacuum(s);
    if (s.view === 'instrument') drawReadings(s.readings || []);
    if (!s.live) return noData(w.gone);
    show($('nodata'), false);
    document.body.className = '';
    live = true;
    liveOrDelayed();
  }
  function stamp(s) {
    var t = Number(s.time);
    if (!isFinite(t)) return;
    shownTime = t;
    fastest = Math.min(fastest, performance.now() - t);
  }
  // A silent stream for three seconds counts as a dropped link: open it afresh.
  function arm(ms, then) {
    clearTimeout(watchdog);
    watchdog = setTimeout(then, ms);
  }
  // The server drops a viewer whose page stays silent (a frozen tab): say "alive" as often as
  // the stream's first event asks, for that stream only.
  function beat(v) {
    clearInterval(heart);
    var every = Number(v.every), id = String(v.id);
    if (!(every > 0)) return;
    var ask = 'alive?t=' + encodeURIComponent(token) + '&v=' + encodeURIComponent(id);
    var send = function () { fetch(ask, {cache: 'no-store'}).catch(function () {}); };
    send();
    heart = setInterval(send, every);
  }
  function connect() {
    if (refused) return;
    if (source) source.close();
    clearInterval(heart);
    fastest = Infinity;
    source = new EventSource('stream?t=' + encodeURIComponent(token));
    source.addEventListener('viewer', function (e) {
      try { beat(JSON.parse(e.data)); } catch (x) { /* no name, no heartbeat */ }
    });
    source.onmessage = function (e) {
      arm(3000, lost);
      var s;
      try { s = JSON.parse(e.data); } catch (x) { return; }
      stamp(s);
      draw(s);
    };
    source.onerror = function () {
      noData();
      if (source.readyState === 2) { arm(3000, lost); whyRefused(); }
    };
    arm(3000, lost);
  }
  // The stream was refused; its answer says why: a token from an earlier switch-on (the page
  // stops: only the new code helps) or all places taken (it tries again later).
  function whyRefused() {
    var stop = new AbortController();
    fetch('stream?t=' + encodeURIComponent(token), {cache: 'no-store', signal: stop.signal})
      .then(function (r) {
        stop.abort();
        var w = WORDS[lang];
        if (r.status === 403) return giveUp();
        if (r.status === 503) { noData(w.later, w.full); return arm(10000, connect); }
        arm(2000, connect);
      }, function () { arm(2000, connect); });
  }
  function giveUp() {
    refused = true;
    clearTimeout(watchdog);
    clearInterval(heart);
    if (source) source.close();
    noData(WORDS[lang].refused, WORDS[lang].newcode);
  }
  function lost() { noData(); connect(); }
  buildBars();
  noData(WORDS[lang].wait);
  setInterval(liveOrDelayed, 500);
  connect();
})();
)js";

// Gives the policy's name for one inline block: the base64 SHA-256 of its bytes, inside the single
// quotes the policy syntax demands. The browser hashes what stands between the tags, so `text`
// must be the very constant put into the page; a line break added on one side only would make the
// browser refuse the block. The length is fixed: 32 bytes make 44 base64 characters, and with the
// 7 of the prefix and the two quotes that is 53.
QByteArray hashSource(const char* text) {
    return "'sha256-" +
           QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Sha256).toBase64() + "'";
}

// Joins the constants into the page and then derives the policy from the same style and script.
// The script stands at the end of the body because it runs as soon as it is parsed and buildBars()
// looks up #bars at once; in the head that lookup would give null, and the script would stop
// before it connects.
RemotePage build() {
    // The script going into this page judges delay without the two clocks agreeing. It keeps the
    // smallest difference seen on the link between the browser's clock and the state's `time`, and
    // counts that as no delay. If the smallest was 5000 ms and the state shown now differs by 7500
    // ms, it is 2500 ms old, past the limit of 2000, and the status turns to delayed. Each
    // connect() forgets the smallest difference, so a new link is measured afresh.
    RemotePage p;
    p.html = QByteArray(
                 "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                 "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                 "<meta name=\"referrer\" content=\"no-referrer\">"
                 "<title>ZELKOR-II</title><style>") +
             kStyle + "</style></head><body>" + kBody + "<script>" + kScript +
             "</script></body></html>\n";
    // Everything is forbidden first and then opened piece by piece. The two hashes admit the
    // inline script and style, and connect-src 'self' admits the stream, the heartbeat and the
    // fetch that asks why a stream was refused; all three use relative addresses and so go back to
    // this server. The script may still place the bars, because setting single properties through
    // element.style is not blocked, whereas a style attribute written into the markup would be. A
    // new image, font or outside address in the page needs its own entry here.
    p.contentSecurityPolicy = "default-src 'none'; script-src " + hashSource(kScript) +
                              "; style-src " + hashSource(kStyle) +
                              "; connect-src 'self'; img-src 'none'; base-uri 'none'; "
                              "form-action 'none'; frame-ancestors 'none'";
    return p;
}

}  // namespace

// The server sends both members together in its answer for "/"; the HTML under another policy
// would lose its style and script. The reference stays valid until the program ends, so a caller
// need not copy the page.
const RemotePage& remotePage() {
    // A local static is built on the first call, and only once even if several threads arrive
    // together. One copy fits every viewer and every switch-on because it holds neither token nor
    // state: the script takes the token from the address and the language from each state.
    static const RemotePage page = build();
    return page;
}

}  // namespace zk::remote
