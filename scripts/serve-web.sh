#!/usr/bin/env bash
# Serves build-web/site on http://localhost:PORT/ (default 8000); build it
# first with scripts/build-web.sh.
set -euo pipefail
cd "$(dirname "$0")/../build-web/site"
port="${1:-8000}"
echo "http://localhost:$port/"
exec python3 -m http.server --bind 127.0.0.1 "$port"
