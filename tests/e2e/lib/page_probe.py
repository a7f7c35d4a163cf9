"""Reads what replay pages show in headless Chromium, driven through the
DevTools protocol on a pipe (no network, no outside packages):
  page_probe.py PAGE.html:N [PAGE.html:N ...]
Prints one line per argument: PAGE N CLICK FIELD-HASH ENDING, where CLICK,
FIELD-HASH and ENDING are the texts of the elements #click, #field-hash and
#ending once the page shows the address PAGE.html#click=N. A page is loaded
afresh at its first argument (the address opens it at click N) and then
moved by changing the address.
  page_probe.py --controls PAGE.html
Uses the page's controls as a player does and prints what went wrong, or ok."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from devtools import Browser  # noqa: E402

READ = ("JSON.stringify(['click', 'field-hash', 'ending'].map("
        "id => document.getElementById(id).textContent))")


# Each step: a script run in the page, then a test of what it shows.
CONTROLS = [
    ("location.hash = 'click=0'", "click === 0 && !ending"),
    ("document.getElementById('next').click()", "click > 0 && happened !== ''"),
    ("document.getElementById('forward').click()", "click === before + 1"),
    ("document.getElementById('back').click(); document.getElementById('back').click()", "click === before - 2"),
    ("const s = document.getElementById('slider'); s.value = 3; s.dispatchEvent(new Event('input'))", "click === 3"),
    ("document.getElementById('speed').value = '16'; document.getElementById('play').click()", "click === 3"),
    ("await new Promise(done => setTimeout(done, 700))", "click > 5"),
    ("for (let i = 0; i < 200; ++i) document.getElementById('next').click()", "click === last && ending !== ''"),
]

STATE = ("(() => { const t = id => document.getElementById(id).textContent; return JSON.stringify({"
         "click: +t('click'), happened: t('happened'), ending: t('ending'), "
         "last: +document.getElementById('slider').max}); })()")


def check_controls(browser, page):
    browser.call("Page.navigate", {"url": "file://" + os.path.abspath(page)}, session=True)
    browser.wait_for("Page.loadEventFired")
    faults = []
    before = json.loads(browser.evaluate(STATE))["click"]
    for action, test in CONTROLS:
        browser.evaluate("(async () => { " + action + "; })()")
        shown = json.loads(browser.evaluate(STATE))
        env = dict(shown, before=before)
        ok = browser.evaluate("(() => { const {click, happened, ending, last, before} = " + json.dumps(env) +
                              "; return " + test + "; })()")
        if not ok:
            faults.append(f"after {action}: expected {test}, shown {shown}")
        before = shown["click"]
    print("\n".join(faults) if faults else "ok")
    return not faults


def main():
    browser = Browser()
    if sys.argv[1] == "--controls":
        try:
            sys.exit(0 if check_controls(browser, sys.argv[2]) else 1)
        finally:
            browser.close()
    try:
        loaded = None
        for argument in sys.argv[1:]:
            page, click = argument.rsplit(":", 1)
            if page != loaded:
                browser.events.clear()
                browser.call("Page.navigate", {"url": "file://" + os.path.abspath(page) + "#click=" + click},
                             session=True)
                browser.wait_for("Page.loadEventFired")
                loaded = page
                shown = json.loads(browser.evaluate(READ))
            else:
                shown = json.loads(browser.evaluate(
                    "new Promise(done => { addEventListener('hashchange', () => done(" + READ + "), {once: true});"
                    " location.hash = 'click=" + click + "'; })"))
            print(page, click, *[text if text else "-" for text in shown])
    finally:
        browser.close()


main()
