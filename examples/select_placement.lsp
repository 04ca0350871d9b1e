;;; nb_arx_select_placement: the placement frame of two picked straight
;;; edges (or one arc edge), with the solid's size and its wall distance.
;;; Run from the repository root: ./nb host examples/select_placement.lsp
;;; (no prompt file is needed, so nbkat is not set).

(defun show (label value)
  (princ (strcat "\n" label ": "))
  (prin1 value)
  (princ))

;; A plate 100 x 50 x 3 with a half-round notch at its right end.
(command "_.BOX" '(0 0 0) '(100 50 3))
(setq plate (entlast))
(command "_.CYLINDER" '(100 25 -1) 10 5)
(command "_.SUBTRACT" plate "" (entlast) "")

;; Two edges of the top face: the front one, then the left one. The module
;; then makes the UCS through them current: origin at the front edge's start
;; (100,0,3), X along it towards (0,0,3), Y towards the left edge. The
;; placement point is typed in that UCS: 90,20 is the world's (10,20,3).
;; Enter at both distance prompts keeps the point's own distances (20, 10).
(command "_.ucs" "_w")
(queue-answers "50,0,3" "0,25,3" "90,20,0" "" "")
(setq frame (nb_arx_select_placement))
(show "two edges" frame)
(show "origin" (nth 0 frame))
(show "wall distance" (nth 5 frame))

;; The same edges, 0 from both: the origin is the corner.
(queue-answers "50,0,3" "0,25,3" "90,20,0" "0" "0")
(show "at the corner" (car (nb_arx_select_placement)))

;; The notch's top edge is an arc: its centre, and no further prompts.
(queue-answers "90,25,3")
(setq frame (nb_arx_select_placement))
(show "arc: origin" (nth 0 frame))
(show "arc: edge mode, radius" (list (nth 7 frame) (nth 8 frame)))

;; Two parallel edges are refused.
(queue-answers "50,0,3" "50,50,3")
(show "parallel edges" (nb_arx_select_placement))

;; A toolbox part: with the flag 1 the call answers T at once.
(host-set-type-name plate "ADPART")
(queue-answers "50,0,3")
(show "a part, flag 1" (nb_arx_select_placement 1))

(queue-answers "<Esc>")
(show "cancelled" (nb_arx_select_placement))
(princ "\n")
(princ)
