// The recharge page's buttons: a demo has nothing to sell, so a choice only says what it would be.
"use strict";

(function () {
  const result = document.getElementById("result");
  for (const button of document.querySelectorAll(".package button")) {
    button.addEventListener("click", function () {
      result.textContent = "演示：已选择「" + button.dataset.item + "」，不会产生任何支付。" +
        " Demo: nothing is paid.";
    });
  }
})();
