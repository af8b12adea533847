"""Prints sway's windows, one line each: "pid shell fullscreen x y width height
app_id" (fullscreen 1 or 0; the rectangle in the layout's logical pixels).
Usage: swaymsg -t get_tree | sway_views.py"""
import json
import sys


def walk(node):
    if node.get("type") in ("con", "floating_con") and node.get("pid"):
        r = node["rect"]
        print(node["pid"], node.get("shell"), 1 if node.get("fullscreen_mode") else 0,
              r["x"], r["y"], r["width"], r["height"], node.get("app_id") or node.get("name"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)


walk(json.load(sys.stdin))
