;;; nb_getsubent: every face of a solid and every edge of each face made a
;;; separate entity: (solid ((face (edge ...)) ...)).
;;; Run from the repository root: ./nb host examples/getsubent.lsp

(command "_.BOX" '(0 0 0) '(10 20 5))
(setq box (entlast))

(setq result (nb_getsubent box))
(princ "\nFaces of the box, with their edges:")
(foreach group (cadr result)
  (princ "\n  ")
  (princ (cdr (assoc 0 (entget (car group)))))
  (princ " with ")
  (princ (length (cadr group)))
  (princ " edges"))

;; Picked instead of named; a line has no faces.
(queue-answers "5,10,5")
(setq picked (nb_getsubent))
(princ "\nPicked: ")
(princ (length (cadr picked)))
(princ " faces")
(command "_.LINE" '(0 30 0) '(10 30 0) "")
(princ "\nA line: ")
(prin1 (nb_getsubent (entlast)))
(princ "\n")
(princ)
