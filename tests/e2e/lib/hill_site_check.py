"""Opens every page of a hill's site in headless Chromium and checks it:
no error in the console, every link and picture inside the site (or inside
the page, as a replay page's pictures are) and there,
no address outside the site requested, and the standings on the index the
same as hill.json and as wartool rank's JSON of the same armies.
  hill_site_check.py HILL_DIR RANK.json [SCREENSHOT.png]"""
import json
import os
import sys
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
from devtools import Browser, problems_heard, requested  # noqa: E402

LINKS = ("JSON.stringify([...document.querySelectorAll('a[href]')].map(a => a.href)"
         ".concat([...document.querySelectorAll('img[src]')].map(i => i.src))"
         ".concat([...document.querySelectorAll('link[href]')].map(l => l.href)))")
IMAGES_SHOWN = "[...document.images].every(i => i.complete && i.naturalWidth > 0)"
STANDINGS = ("JSON.stringify([...document.querySelectorAll('#standings tr[data-cells]')].map(r => "
             "({name: r.dataset.name, points: Number(r.dataset.points), rating: Number(r.dataset.rating), "
             "rank: Number(r.cells[0].textContent)})))")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    hill_dir, rank_json = sys.argv[1], sys.argv[2]
    site = os.path.realpath(os.path.join(hill_dir, "site"))
    root = "file://" + urllib.request.pathname2url(site) + "/"
    pages = sorted(f for f in os.listdir(site) if f.endswith(".html"))
    browser = Browser()
    try:
        for page in pages:
            events = browser.open(root + page)
            for problem in problems_heard(events):
                fail(f"{page}: {problem}")
            for url in requested(events):
                # A replay page carries its pictures inside it.
                if not url.startswith(root) and not url.startswith("data:"):
                    fail(f"{page} asked for {url}, outside the site")
            if not browser.evaluate(IMAGES_SHOWN):
                fail(f"{page}: a picture did not load")
            for link in json.loads(browser.evaluate(LINKS)):
                if link.startswith("data:"):
                    continue
                target = urllib.parse.urldefrag(link)[0]
                if not target.startswith(root):
                    fail(f"{page} links {link}, outside the site")
                path = urllib.request.url2pathname(target[len("file://"):])
                if not os.path.isfile(path):
                    fail(f"{page} links {link}, which is not there")
        browser.open(root + "index.html")
        shown = json.loads(browser.evaluate(STANDINGS))
        if len(sys.argv) > 3:
            browser.screenshot(sys.argv[3], 1000, 800)
    finally:
        browser.close()

    hill = json.load(open(os.path.join(hill_dir, "hill.json")))
    rank = json.load(open(rank_json))
    kept = [{"name": m["name"], "points": m["points"], "rating": m["rating"], "rank": m["rank"]}
            for m in hill["members"]]
    ranked = [{"name": a["name"], "points": a["points"], "rating": a["rating"], "rank": a["rank"]}
              for a in rank["armies"]]
    if shown != kept:
        fail(f"the page shows {shown}, hill.json holds {kept}")
    if kept != ranked:
        fail(f"hill.json holds {kept}, wartool rank gives {ranked}")
    print(f"{len(pages)} pages checked; standings of {len(shown)} armies equal hill.json and wartool rank")


if __name__ == "__main__":
    main()
