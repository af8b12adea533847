#!/usr/bin/env bash
# The arena language manual's examples, run through --check-arena: each
# prints what the manual shows, and every message has an example.
set -euo pipefail
exec python3 "$(dirname "$0")/lib/manual_examples.py" "$1" "$2/docs/arena-language.md" "$2"
