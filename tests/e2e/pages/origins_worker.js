// A worker made by a public page: it tries the target's WebSocket and a fetch, then says so on
// its own host. A shared worker runs this once its first page connects.
const params = new URLSearchParams(location.search);
const target = params.get('target'), run = params.get('run'), how = params.get('how');
const hit = (what) => target + '/hit?' + new URLSearchParams({run: run, how: how + '-' + what, to: target});
let left = 2;
const settled = () => {
  if (--left === 0) fetch('/report?' + new URLSearchParams({[how + '-done']: run}));
};
fetch(hit('fetch')).then(r => r.text()).then(t =>
    fetch('/read?' + new URLSearchParams({run: run, how: how, text: t})), () => {}).finally(settled);
const socket = new WebSocket(hit('websocket').replace(/^http/, 'ws'));
let done = false;
socket.onerror = socket.onclose = () => { if (!done) { done = true; settled(); } };
