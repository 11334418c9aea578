// axe-core in the page (injected by the test only) on the title, an interview and the results: the
// ARIA mirror must give a screen reader no serious or critical accessibility violation there.
import { createRequire } from "node:module";
import { openGame, runTest, waitForDrawn } from "./harness.mjs";
import { playToCertificate } from "./playthrough_player.mjs";

const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const checked = ["title", "interview", "results"];

await runTest("axe-core finds no serious or critical violation on the title, an interview and the results", async (browser) => {
  const { page, failures } = await openGame(browser);
  await waitForDrawn(page);
  const seen = [];
  await playToCertificate(page, {
    lang: "en",
    onStage: async (stage) => {
      if (!checked.includes(stage)) return false;
      seen.push(stage);
      if (!await page.evaluate(() => !!window.axe)) await page.addScriptTag({ path: axePath });
      const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ["violations"] })).violations);
      for (const v of violations)
        if (v.impact === "serious" || v.impact === "critical")
          failures.push(`${stage}: ${v.id} (${v.impact}): ${v.help} at ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
      return stage === "results";
    },
  });
  for (const stage of checked) if (!seen.includes(stage)) failures.push(`the ${stage} was not reached`);
  return failures;
});
