// Starfall (星辉守护): the demo operator's game. The guardian at the bottom of the night sky
// catches falling crystals and dodges meteors; every twelve crystals the sky grows busier.
// Arrows / WASD or the mouse move, P or Space pauses, M mutes. Esc and F11 are left alone: the
// client uses them to leave full-screen mode.
"use strict";

(function () {
  // ---- the address: which realm, which account ----
  const REALMS = {
    1: { zh: "一区 · 暗月城", en: "Moonshade" },
    2: { zh: "二区 · 霜狼堡", en: "Frostwolf Keep" },
    3: { zh: "三区 · 星辉谷", en: "Starglow Vale" },
  };
  const query = new URLSearchParams(location.search);
  const server = REALMS[query.get("server")] ? Number(query.get("server")) : 1;
  const account = (query.get("account") || "").trim().slice(0, 24) || "游客";
  document.title = "Orvenhal — 服务器 " + server;

  const publisher = document.body.dataset.publisher || "";
  const $ = (id) => document.getElementById(id);
  $("realm").textContent = REALMS[server].zh;
  $("account").textContent = account;
  $("recharge").addEventListener("click", function (event) {
    event.preventDefault();
    window.open(publisher + "/media.php?s=/Pay/index.html", "_blank");
  });

  // ---- the canvas follows the window, sharp on high-density screens ----
  const canvas = $("stage");
  const ctx = canvas.getContext("2d");
  let width = 0;
  let height = 0;
  let ground = 0; // the y of the guardian's path

  function resize() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, window.innerWidth);
    const h = Math.max(1, window.innerHeight);
    if (width && height) {
      // keep everything where it was relative to the sky
      const sx = w / width;
      const sy = h / height;
      for (const list of [items, sparks, floaters]) {
        for (const o of list) {
          o.x *= sx;
          o.y *= sy;
        }
      }
      player.x *= sx;
    }
    width = w;
    height = h;
    ground = height - Math.max(60, height * 0.1);
    canvas.width = Math.round(w * ratio);
    canvas.height = Math.round(h * ratio);
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    buildScenery();
  }

  // ---- scenery: stars, the moon and two rows of mountains, made once per size ----
  let stars = [];
  let ridges = [];
  function seeded(seed) {
    return function () {
      seed = (seed * 16807) % 2147483647;
      return (seed - 1) / 2147483646;
    };
  }
  function buildScenery() {
    const rnd = seeded(20241218);
    const count = Math.round((width * height) / 5200);
    stars = [];
    for (let i = 0; i < count; i++) {
      stars.push({
        x: rnd() * width,
        y: rnd() * height * 0.8,
        r: 0.4 + rnd() * 1.2,
        phase: rnd() * Math.PI * 2,
        depth: 0.2 + rnd() * 0.8,
      });
    }
    ridges = [0.78, 0.86].map(function (level, layer) {
      const points = [];
      const step = 18 + layer * 8;
      let drift = 0;
      for (let x = -step; x <= width + step; x += step) {
        drift = drift * 0.82 + (rnd() - 0.5) * 0.5;
        const swell = Math.sin(x * 0.0035 + layer * 2) * 0.6 + Math.sin(x * 0.011 + layer) * 0.25;
        points.push([x, height * level - (swell + drift + 0.8) * height * 0.05]);
      }
      return points;
    });
  }

  // ---- sound: short WebAudio tones, started by the player's first key or click ----
  let audio = null;
  let muted = false;
  let tonesPlayed = 0;
  function ensureAudio() {
    if (!audio && (window.AudioContext || window.webkitAudioContext)) {
      audio = new (window.AudioContext || window.webkitAudioContext)();
    }
    if (audio && audio.state === "suspended") audio.resume();
  }
  function tone(freq, to, duration, type, volume) {
    if (muted || !audio) return;
    const t = audio.currentTime;
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.type = type;
    osc.frequency.setValueAtTime(freq, t);
    osc.frequency.exponentialRampToValueAtTime(to, t + duration);
    gain.gain.setValueAtTime(0.0001, t);
    gain.gain.exponentialRampToValueAtTime(volume, t + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, t + duration);
    osc.connect(gain).connect(audio.destination);
    osc.start(t);
    osc.stop(t + duration + 0.02);
    tonesPlayed++;
  }
  const sounds = {
    catch: () => tone(880, 1760, 0.12, "sine", 0.18),
    star: () => tone(660, 1980, 0.25, "triangle", 0.2),
    hit: () => tone(160, 50, 0.35, "sawtooth", 0.16),
    level: () => {
      tone(523, 784, 0.15, "triangle", 0.15);
      setTimeout(() => tone(784, 1046, 0.2, "triangle", 0.15), 120);
    },
  };
  function setMuted(value) {
    muted = value;
    $("sound").textContent = muted ? "音效 关" : "音效 开";
  }
  $("sound").addEventListener("click", function () {
    ensureAudio();
    setMuted(!muted);
  });

  // ---- the game's state ----
  const BEST_KEY = "orvenhal.starfall.best";
  let best = 0;
  try {
    best = Number(localStorage.getItem(BEST_KEY)) || 0;
  } catch (e) {
    best = 0; // storage may be off; the best score then lasts for this page only
  }
  const player = { x: 0, vx: 0, radius: 22, hurt: 0 };
  let items = []; // crystals, stars and meteors
  let sparks = []; // bursts of light
  let floaters = []; // "+10" texts
  let state = "ready"; // ready, playing, paused, over
  let score = 0;
  let caught = 0;
  let level = 1;
  let lives = 3;
  let spawnClock = 0;
  let shake = 0;
  let time = 0;

  function newGame() {
    items = [];
    sparks = [];
    floaters = [];
    score = 0;
    caught = 0;
    level = 1;
    lives = 3;
    spawnClock = 0;
    player.x = width / 2;
    player.vx = 0;
    player.hurt = 0;
    updateHud();
  }

  function updateHud() {
    $("score").textContent = score;
    $("level").textContent = level;
    $("lives").textContent = "♥".repeat(Math.max(0, lives)) || "—";
    $("best").textContent = best;
  }

  // ---- input: keys, mouse and touch ----
  const keys = new Set();
  const MOVE_KEYS = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "KeyA", "KeyD", "KeyW", "KeyS"];
  let pointerX = null;

  window.addEventListener("keydown", function (event) {
    // Escape and F11 belong to the client (leaving full-screen mode): never taken here.
    if (event.code === "Escape" || event.code === "F11") return;
    if (MOVE_KEYS.includes(event.code)) {
      keys.add(event.code);
      pointerX = null;
      event.preventDefault();
    } else if (event.code === "Space" || event.code === "Enter") {
      event.preventDefault();
      if (state === "playing" && event.code === "Space") pause();
      else if (state !== "playing") start();
    } else if (event.code === "KeyP") {
      if (state === "playing") pause();
      else if (state === "paused") start();
    } else if (event.code === "KeyM") {
      ensureAudio();
      setMuted(!muted);
    }
  });
  window.addEventListener("keyup", (event) => keys.delete(event.code));
  window.addEventListener("blur", () => keys.clear());
  canvas.addEventListener("mousemove", (event) => (pointerX = event.clientX));
  canvas.addEventListener("touchmove", function (event) {
    pointerX = event.touches[0].clientX;
    event.preventDefault();
  }, { passive: false });
  canvas.addEventListener("mousedown", function () {
    if (state !== "playing") start();
  });
  $("start").addEventListener("click", start);
  // A hidden game (the boss key, a minimised window) is a paused game.
  document.addEventListener("visibilitychange", function () {
    if (document.hidden && state === "playing") pause();
  });

  const overlay = $("overlay");
  // `text` is the page's own markup, never anything from the address.
  function showPanel(title, subtitle, text, button, buttonEn) {
    $("overlay-title").textContent = title;
    $("overlay-subtitle").textContent = subtitle;
    $("overlay-text").innerHTML = text;
    $("start").firstChild.textContent = button;
    $("start").lastElementChild.textContent = buttonEn;
    overlay.classList.remove("hidden");
  }

  function start() {
    ensureAudio();
    if (state === "ready" || state === "over") newGame();
    state = "playing";
    overlay.classList.add("hidden");
    canvas.focus();
  }

  function pause() {
    state = "paused";
    keys.clear();
    showPanel("暂停", "PAUSED", "星辉静候你的归来。<br><span class=\"en\">The stars will wait for you.</span>",
      "继续游戏", "RESUME");
  }

  function gameOver() {
    state = "over";
    const record = score > best;
    if (record) {
      best = score;
      try {
        localStorage.setItem(BEST_KEY, String(best));
      } catch (e) {
        // the record then lasts for this page only
      }
    }
    updateHud();
    showPanel(record ? "新纪录！" : "守护结束", record ? "NEW RECORD" : "GAME OVER",
      "得分 <b>" + score + "</b> · 等级 <b>" + level + "</b><br><span class=\"en\">Score " + score +
        " · level " + level + "</span>", "再来一局", "AGAIN");
  }

  // ---- the world ----
  function spawn() {
    const r = Math.random();
    const meteorShare = Math.min(0.18 + level * 0.05, 0.5);
    const speed = (120 + level * 28 + Math.random() * 60) * (height / 866);
    const x = 30 + Math.random() * (width - 60);
    if (r < 0.04) {
      items.push({ kind: "star", x: x, y: -20, vy: speed * 0.8, size: 14, spin: 0 });
    } else if (r < 0.04 + meteorShare) {
      items.push({
        kind: "meteor",
        x: x,
        y: -30,
        vy: speed * 1.15,
        vx: (Math.random() - 0.5) * 80,
        size: 13 + Math.random() * 9,
        spin: Math.random() * 6,
      });
    } else {
      items.push({ kind: "crystal", x: x, y: -20, vy: speed, size: 12 + Math.random() * 5,
        spin: Math.random() * 6 });
    }
  }

  function burst(x, y, colour, count) {
    for (let i = 0; i < count; i++) {
      const a = Math.random() * Math.PI * 2;
      const v = 60 + Math.random() * 220;
      sparks.push({ x: x, y: y, vx: Math.cos(a) * v, vy: Math.sin(a) * v - 60, life: 0.6 + Math.random() * 0.5,
        age: 0, colour: colour });
    }
  }

  function update(dt) {
    time += dt;
    // sparks and texts live on through pauses' last frame, but only move while playing
    if (state !== "playing") return;

    const accel = 2600;
    const maxSpeed = 620 * Math.max(0.8, width / 1435);
    let dir = 0;
    if (keys.has("ArrowLeft") || keys.has("KeyA")) dir -= 1;
    if (keys.has("ArrowRight") || keys.has("KeyD")) dir += 1;
    if (pointerX !== null && dir === 0) {
      const gap = pointerX - player.x;
      player.vx = Math.max(-maxSpeed, Math.min(maxSpeed, gap * 10));
    } else if (dir !== 0) {
      player.vx = Math.max(-maxSpeed, Math.min(maxSpeed, player.vx + dir * accel * dt));
    } else {
      player.vx *= Math.pow(0.0008, dt);
    }
    player.x = Math.max(player.radius, Math.min(width - player.radius, player.x + player.vx * dt));
    player.hurt = Math.max(0, player.hurt - dt);
    shake = Math.max(0, shake - dt * 30);

    spawnClock -= dt;
    if (spawnClock <= 0) {
      spawn();
      spawnClock = Math.max(0.16, 0.62 - level * 0.05) * (0.6 + Math.random() * 0.8);
    }

    const py = ground;
    for (const item of items) {
      item.y += item.vy * dt;
      item.x += (item.vx || 0) * dt;
      item.spin += dt * (item.kind === "meteor" ? 3 : 1.5);
      const dx = item.x - player.x;
      const dy = item.y - py;
      if (!item.gone && dx * dx + dy * dy < Math.pow(player.radius + item.size * 0.8, 2)) {
        item.gone = true;
        if (item.kind === "meteor") {
          if (player.hurt > 0) continue; // a moment of grace after a hit
          lives--;
          player.hurt = 1.2;
          shake = 12;
          burst(item.x, item.y, "#ff9a4a", 26);
          sounds.hit();
          if (lives <= 0) {
            updateHud();
            gameOver();
            return;
          }
        } else {
          const points = item.kind === "star" ? 50 * level : 10 * level;
          score += points;
          if (item.kind === "crystal") caught++;
          floaters.push({ x: item.x, y: item.y - 10, text: "+" + points, age: 0 });
          burst(item.x, item.y, item.kind === "star" ? "#f6e2a4" : "#9cc4ff", item.kind === "star" ? 30 : 16);
          if (item.kind === "star") {
            lives = Math.min(5, lives + 1);
            sounds.star();
          } else {
            sounds.catch();
          }
          const newLevel = 1 + Math.floor(caught / 12);
          if (newLevel > level) {
            level = newLevel;
            floaters.push({ x: width / 2, y: height * 0.4, text: "等级 " + level + " · LEVEL UP", age: 0, big: true });
            sounds.level();
          }
        }
        updateHud();
      }
    }
    items = items.filter((item) => !item.gone && item.y < height + 40);
    for (const s of sparks) {
      s.age += dt;
      s.x += s.vx * dt;
      s.y += s.vy * dt;
      s.vy += 260 * dt;
    }
    sparks = sparks.filter((s) => s.age < s.life);
    for (const f of floaters) f.age += dt;
    floaters = floaters.filter((f) => f.age < (f.big ? 1.6 : 0.9));
  }

  // ---- drawing ----
  function drawSky() {
    const sky = ctx.createLinearGradient(0, 0, 0, height);
    sky.addColorStop(0, "#0a1226");
    sky.addColorStop(0.5, "#101d3a");
    sky.addColorStop(1, "#0b1120");
    ctx.fillStyle = sky;
    ctx.fillRect(0, 0, width, height);

    const mx = width * 0.82;
    const my = height * 0.16;
    const mr = Math.max(28, Math.min(width, height) * 0.05);
    const glow = ctx.createRadialGradient(mx, my, mr * 0.5, mx, my, mr * 6);
    glow.addColorStop(0, "rgba(76, 111, 184, 0.45)");
    glow.addColorStop(1, "rgba(76, 111, 184, 0)");
    ctx.fillStyle = glow;
    ctx.fillRect(0, 0, width, height);

    for (const s of stars) {
      const twinkle = 0.55 + 0.45 * Math.sin(time * (1 + s.depth) + s.phase);
      ctx.globalAlpha = twinkle * (0.4 + s.depth * 0.6);
      ctx.fillStyle = "#dfe8ff";
      const y = (s.y + time * 6 * s.depth) % (height * 0.8);
      ctx.beginPath();
      ctx.arc(s.x, y, s.r, 0, Math.PI * 2);
      ctx.fill();
    }
    ctx.globalAlpha = 1;

    // the crescent moon
    ctx.save();
    ctx.shadowColor = "rgba(223, 232, 255, 0.8)";
    ctx.shadowBlur = 30;
    ctx.fillStyle = "#e8eeff";
    ctx.beginPath();
    ctx.arc(mx, my, mr, Math.PI * 0.5, Math.PI * 1.5, false);
    ctx.ellipse(mx, my, mr * 0.72, mr, 0, Math.PI * 1.5, Math.PI * 0.5, true);
    ctx.fill();
    ctx.restore();

    const colours = ["#131f3d", "#0a1224"];
    const rims = ["rgba(223, 232, 255, 0.16)", "rgba(223, 232, 255, 0.07)"];
    ridges.forEach(function (points, i) {
      ctx.fillStyle = colours[i];
      ctx.beginPath();
      ctx.moveTo(points[0][0], height);
      for (const p of points) ctx.lineTo(p[0], p[1]);
      ctx.lineTo(points[points.length - 1][0], height);
      ctx.closePath();
      ctx.fill();
      ctx.strokeStyle = rims[i];
      ctx.lineWidth = 1;
      ctx.beginPath();
      for (const p of points) ctx.lineTo(p[0], p[1]);
      ctx.stroke();
    });
    const floor = ctx.createLinearGradient(0, ground + 20, 0, height);
    floor.addColorStop(0, "rgba(7, 11, 20, 0)");
    floor.addColorStop(1, "rgba(7, 11, 20, 0.9)");
    ctx.fillStyle = floor;
    ctx.fillRect(0, ground - 40, width, height - ground + 40);
  }

  function drawCrystal(item) {
    const s = item.size;
    ctx.save();
    ctx.translate(item.x, item.y);
    ctx.rotate(Math.sin(item.spin) * 0.3);
    ctx.shadowColor = "#7fb2ff";
    ctx.shadowBlur = 18;
    ctx.fillStyle = "#5d8fe0";
    ctx.beginPath();
    ctx.moveTo(0, -s * 1.4);
    ctx.lineTo(s * 0.8, -s * 0.2);
    ctx.lineTo(0, s * 1.2);
    ctx.lineTo(-s * 0.8, -s * 0.2);
    ctx.closePath();
    ctx.fill();
    ctx.shadowBlur = 0;
    ctx.fillStyle = "rgba(207, 225, 255, 0.75)";
    ctx.beginPath();
    ctx.moveTo(0, -s * 1.4);
    ctx.lineTo(s * 0.8, -s * 0.2);
    ctx.lineTo(0, s * 0.1);
    ctx.closePath();
    ctx.fill();
    ctx.strokeStyle = "#cfe1ff";
    ctx.lineWidth = 1;
    ctx.stroke();
    ctx.restore();
  }

  function drawStar(item) {
    const s = item.size;
    ctx.save();
    ctx.translate(item.x, item.y);
    ctx.rotate(item.spin);
    ctx.shadowColor = "#f6e2a4";
    ctx.shadowBlur = 24;
    ctx.fillStyle = "#f6e2a4";
    ctx.beginPath();
    for (let i = 0; i < 10; i++) {
      const r = i % 2 ? s * 0.45 : s * 1.2;
      const a = (i * Math.PI) / 5 - Math.PI / 2;
      ctx.lineTo(Math.cos(a) * r, Math.sin(a) * r);
    }
    ctx.closePath();
    ctx.fill();
    ctx.restore();
  }

  function drawMeteor(item) {
    const s = item.size;
    const angle = Math.atan2(item.vy, item.vx || 0.0001);
    ctx.save();
    ctx.translate(item.x, item.y);
    const tail = ctx.createLinearGradient(0, 0, -Math.cos(angle) * s * 6, -Math.sin(angle) * s * 6);
    tail.addColorStop(0, "rgba(255, 154, 74, 0.8)");
    tail.addColorStop(1, "rgba(196, 64, 47, 0)");
    ctx.strokeStyle = tail;
    ctx.lineWidth = s * 1.3;
    ctx.lineCap = "round";
    ctx.beginPath();
    ctx.moveTo(0, 0);
    ctx.lineTo(-Math.cos(angle) * s * 6, -Math.sin(angle) * s * 6);
    ctx.stroke();
    ctx.shadowColor = "#ff7a3a";
    ctx.shadowBlur = 22;
    const rock = ctx.createRadialGradient(-s * 0.3, -s * 0.3, 1, 0, 0, s);
    rock.addColorStop(0, "#ffd08a");
    rock.addColorStop(0.4, "#e0602f");
    rock.addColorStop(1, "#5a1a10");
    ctx.fillStyle = rock;
    ctx.rotate(item.spin);
    ctx.beginPath();
    for (let i = 0; i < 8; i++) {
      const a = (i * Math.PI) / 4;
      const r = s * (0.8 + ((i * 37) % 5) * 0.06);
      ctx.lineTo(Math.cos(a) * r, Math.sin(a) * r);
    }
    ctx.closePath();
    ctx.fill();
    ctx.restore();
  }

  function drawPlayer() {
    const x = player.x;
    const y = ground;
    const r = player.radius;
    if (player.hurt > 0 && Math.floor(player.hurt * 10) % 2 === 0) return; // blinking after a hit
    ctx.save();
    const halo = ctx.createRadialGradient(x, y, 2, x, y, r * 3.2);
    halo.addColorStop(0, "rgba(246, 226, 164, 0.32)");
    halo.addColorStop(1, "rgba(246, 226, 164, 0)");
    ctx.fillStyle = halo;
    ctx.beginPath();
    ctx.arc(x, y, r * 3.2, 0, Math.PI * 2);
    ctx.fill();
    // the shield of Orvenhal
    ctx.translate(x, y);
    ctx.rotate(Math.max(-0.25, Math.min(0.25, player.vx / 2400)));
    const rim = ctx.createLinearGradient(0, -r, 0, r);
    rim.addColorStop(0, "#f6e2a4");
    rim.addColorStop(0.5, "#d8ad52");
    rim.addColorStop(1, "#7a5a22");
    ctx.fillStyle = rim;
    ctx.strokeStyle = "#070b14";
    ctx.lineWidth = 2;
    shieldPath(r);
    ctx.fill();
    ctx.stroke();
    ctx.fillStyle = "#18243e";
    shieldPath(r * 0.78);
    ctx.fill();
    ctx.strokeStyle = "#d8ad52";
    ctx.lineWidth = Math.max(2, r * 0.16);
    ctx.beginPath();
    ctx.arc(0, -r * 0.05, r * 0.38, 0, Math.PI * 2);
    ctx.stroke();
    ctx.fillStyle = "#dfe6f2";
    ctx.fillRect(-r * 0.07, -r * 0.75, r * 0.14, r * 1.3);
    ctx.restore();
  }

  function shieldPath(r) {
    ctx.beginPath();
    ctx.moveTo(0, -r);
    ctx.lineTo(r * 0.85, -r * 0.78);
    ctx.lineTo(r * 0.85, -r * 0.1);
    ctx.quadraticCurveTo(r * 0.8, r * 0.7, 0, r * 1.05);
    ctx.quadraticCurveTo(-r * 0.8, r * 0.7, -r * 0.85, -r * 0.1);
    ctx.lineTo(-r * 0.85, -r * 0.78);
    ctx.closePath();
  }

  function drawEffects() {
    for (const s of sparks) {
      ctx.globalAlpha = Math.max(0, 1 - s.age / s.life);
      ctx.fillStyle = s.colour;
      ctx.fillRect(s.x - 1.5, s.y - 1.5, 3, 3);
    }
    ctx.globalAlpha = 1;
    ctx.textAlign = "center";
    for (const f of floaters) {
      const life = f.big ? 1.6 : 0.9;
      ctx.globalAlpha = Math.max(0, 1 - f.age / life);
      ctx.font = (f.big ? "bold 30px " : "bold 16px ") + "'WenQuanYi Micro Hei', sans-serif";
      ctx.fillStyle = f.big ? "#f6e2a4" : "#cfe1ff";
      ctx.shadowColor = "rgba(0, 0, 0, 0.8)";
      ctx.shadowBlur = 6;
      ctx.fillText(f.text, f.x, f.y - f.age * 40);
    }
    ctx.shadowBlur = 0;
    ctx.globalAlpha = 1;
  }

  let last = performance.now();
  function frame(now) {
    const dt = Math.min(0.05, (now - last) / 1000);
    last = now;
    update(dt);
    ctx.save();
    if (shake > 0) ctx.translate((Math.random() - 0.5) * shake, (Math.random() - 0.5) * shake);
    drawSky();
    for (const item of items) {
      if (item.kind === "crystal") drawCrystal(item);
      else if (item.kind === "star") drawStar(item);
      else drawMeteor(item);
    }
    if (state !== "ready") drawPlayer();
    drawEffects();
    ctx.restore();
    requestAnimationFrame(frame);
  }

  // What the page is doing, for whoever looks from outside (the client's tests, a developer's
  // console): nothing here changes the game.
  window.orvenhalGame = {
    get state() { return state; },
    get score() { return score; },
    get level() { return level; },
    get lives() { return lives; },
    get muted() { return muted; },
    get tonesPlayed() { return tonesPlayed; },
    get audioState() { return audio ? audio.state : "none"; },
    get server() { return server; },
    get account() { return account; },
  };

  window.addEventListener("resize", resize);
  resize();
  player.x = width / 2;
  updateHud();
  requestAnimationFrame(frame);
})();
