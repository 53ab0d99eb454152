// Reads FEN lines from the file named on the command line and prints, for each, one line:
// "ok" followed by its legal moves as from-to squares plus any promotion letter, or
// "error" and the reason chess.js gives for refusing the position.
//
// Moves are asked square by square in short notation, which chess.js answers several times
// faster than its verbose move objects; the origin is then the square asked for.
import { readFileSync } from 'node:fs';
import { Chess } from 'chess.js';

function target(san, from) {
  const plain = san.replace(/[+#]/g, '');
  if (plain === 'O-O') return 'g' + from[1];
  if (plain === 'O-O-O') return 'c' + from[1];
  const promotion = plain.match(/=([QRBN])$/);
  const squares = plain.replace(/=[QRBN]$/, '').match(/[a-h][1-8]/g);
  return squares[squares.length - 1] + (promotion ? promotion[1].toLowerCase() : '');
}

function legalMoves(fen) {
  const chess = new Chess(fen);
  const moves = [];
  for (const row of chess.board()) {
    for (const piece of row) {
      if (piece && piece.color === chess.turn()) {
        for (const san of chess.moves({ square: piece.square })) {
          moves.push(piece.square + target(san, piece.square));
        }
      }
    }
  }
  return moves;
}

const fens = readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.trim() !== '');
const out = [];
for (const fen of fens) {
  try {
    out.push(['ok', ...legalMoves(fen)].join(' '));
  } catch (e) {
    out.push('error ' + String(e.message).replace(/\s+/g, ' '));
  }
}
process.stdout.write(out.join('\n') + '\n');
