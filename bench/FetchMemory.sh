#!/usr/bin/env bash
# Peak resident memory of the authoring fetch (penstroke-author fetch-levels) against a spreadsheet
# service on 127.0.0.1 whose values answer is huge (SIZE MiB, sent without a length, so only the
# answer cap ends it). Prints each run's "Maximum resident set size" from /usr/bin/time -v, then the
# least, the median and the most.
#   bench/FetchMemory.sh [BUILD_DIR] [RUNS] [SIZE_MIB]     (defaults: build 5 512)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-5}"
size_mib="${3:-512}"
author="$build/penstroke-author"
[ -x "$author" ] || { echo "no $author: build the release preset first" >&2; exit 2; }

work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/key.pem" 2>/dev/null

# The service: any token request gets a token; any values request an endless list of rows.
cat >"$work/server.py" <<'PY'
import http.server, json, sys
size = int(sys.argv[1]) * 1024 * 1024
class Service(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"  # the closed connection ends the body
    def log_message(self, *args): pass
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        body = json.dumps({"access_token": "t", "expires_in": 3600}).encode()
        self.send_response(200); self.send_header("Content-Type", "application/json"); self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        self.send_response(200); self.send_header("Content-Type", "application/json"); self.end_headers()
        rows = b'["L1"],' * 8192
        try:
            self.wfile.write(b'{"values": [')
            sent = 0
            while sent < size:
                self.wfile.write(rows); sent += len(rows)
            self.wfile.write(b'["L1"]]}')
        except (BrokenPipeError, ConnectionResetError):
            pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
python3 "$work/server.py" "$size_mib" >"$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

python3 - "$work" "$port" <<'PY'
import json, sys
work, port = sys.argv[1], sys.argv[2]
base = f"http://127.0.0.1:{port}"
json.dump({"googleSheets": {"serviceAccountId": "reader@bench.example", "privateKey": open(f"{work}/key.pem").read(),
                            "scope": "read", "tokenUrl": base + "/token", "apiBase": base, "defaultSheetId": "doc"}},
          open(f"{work}/settings.json", "w"))
json.dump({"Levels": [{"id": "Main", "sheet": {"sheetId": "doc", "page": "Tab", "range": "A2:A", "rowIndex": 0},
                       "levels": ["L1"]}]}, open(f"{work}/config.json", "w"))
PY

peaks=()
for run in $(seq "$runs"); do
  /usr/bin/time -v "$author" fetch-levels --config "$work/config.json" --settings "$work/settings.json" \
    >"$work/out.txt" 2>"$work/time.txt" || true
  peak=$(grep "Maximum resident set size" "$work/time.txt" | grep -o '[0-9]*$')
  peaks+=("$peak")
  echo "run $run: $peak KiB; $(grep -m1 -o 'GoogleSheets values request failed: .*' "$work/out.txt" "$work/time.txt" | head -1 | cut -d: -f2-)"
done
sorted=($(printf '%s\n' "${peaks[@]}" | sort -n))
echo "peak resident memory over $runs runs: least ${sorted[0]} KiB, median ${sorted[$(( runs / 2 ))]} KiB, most ${sorted[$(( runs - 1 ))]} KiB"
