// The login page's small helpers: the chosen realm is marked (for engines without :has()),
// and the account is tidied before the form leads to the game.
"use strict";

(function () {
  const form = document.querySelector("form.card");
  const servers = Array.from(document.querySelectorAll(".server input"));

  function mark() {
    for (const radio of servers) radio.closest(".server").classList.toggle("checked", radio.checked);
  }
  for (const radio of servers) radio.addEventListener("change", mark);
  mark();

  form.addEventListener("submit", function () {
    const account = form.elements.account;
    account.value = account.value.trim();
  });
})();
